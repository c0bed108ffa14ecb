#include "editor/e.h"
#include "core/codec/c.h"
#include "shell/s.h"
#include <QWidget>
