#pragma once
#include "../codec/c.h"
#include "../base/../codec/c.h"
#include "b.h"
