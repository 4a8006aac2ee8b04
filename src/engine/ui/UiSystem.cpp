#include "engine/ui/UiSystem.h"

#include "engine/ui/EngineService.h"

namespace eng {

UiSystem& UiSystem::Get() { return EngineService<UiSystem>::Get(); }

}  // namespace eng
