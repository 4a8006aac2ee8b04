#pragma once
// The framework's field types for registrations: their enum tables and field lists live beside them.
#include "engine/ui/UiFieldCodecs.h"
#include "framework/services/AudioController.h"
#include "framework/ui/UILayerConfig.h"
#include "framework/ui/UIWidget.h"
