#pragma once
#include <vector>
#include <core/base/b.h>
#include <core/codec/c.h>
#include <editor/e.h>
#include <../outside.h>
