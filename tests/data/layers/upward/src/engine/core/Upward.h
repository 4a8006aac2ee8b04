#pragma once
// An engine file that reaches up into the framework.
#include "engine/core/Log.h"
#include "framework/core/VeyUtils.h"
