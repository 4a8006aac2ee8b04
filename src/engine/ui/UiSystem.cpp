/*
 * Installs the layout loader on construction and fetches the shared instance through
 * EngineService.
 */
#include "engine/ui/UiSystem.h"

#include "engine/ui/EngineService.h"
#include "engine/ui/LayoutLoader.h"

namespace eng {

UiSystem::UiSystem() {
    LayoutLoader::Install();
}

UiSystem& UiSystem::Get() {
    return EngineService<UiSystem>::Get();
}

}  // namespace eng
