#pragma once
#include "engine/core/Component.h"

/// Placeholder of a compression test; does nothing.
class TestCompression : public eng::Component {};
