#pragma once
// The UI reaching into the renderer that draws it.
#include "engine/core/Utf8.h"
#include "engine/input/InputEvent.h"
#include "engine/render/GlyphMetrics.h"
