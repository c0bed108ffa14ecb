#pragma once
#include "core/base/b.h"
#include "core/codec/c.h"
#include <vector>
