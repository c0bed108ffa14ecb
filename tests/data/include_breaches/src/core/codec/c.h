#pragma once
#include "core/base/a.h"
#include <QImage>
