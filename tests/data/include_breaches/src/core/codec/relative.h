#pragma once
#include "../base/b.h"
#include "c.h"
#include "./c.h"
#include "core/../editor/e.h"
