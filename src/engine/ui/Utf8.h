#pragma once
// The UTF-8 decoder lives in engine core; this header keeps the UI's older include path working.
#include "engine/core/Utf8.h"
