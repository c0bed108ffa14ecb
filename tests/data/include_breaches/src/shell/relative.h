#pragma once
#include "../editor/e.h"
#include "../core/codec/c.h"
