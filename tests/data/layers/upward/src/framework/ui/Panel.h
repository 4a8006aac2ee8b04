#pragma once
// Panel bases are generated for the screens only.
#include "engine/ui/Text.h"
#include "panels/UIMessagePanelBase.h"
