/*
 * Binds registry names to the members of the two motion components, an animator and a snapping
 * scroll list. Here each name equals its member's name, but the two are independent: the string
 * has to be kept when a member is renamed if the registered name is to stay the same.
 */
#include "engine/ui/Animator.h"
#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SnapScrollList.h"
#include "engine/ui/UiComponentTypes.h"

namespace eng {

void UiComponentTypes::RegisterMotionTypes(ComponentRegistry& r) {
    r.Register<Animator>("Animator")
        .Field("parameters", &Animator::parameters)
        .Field("states", &Animator::states)
        .Field("transitions", &Animator::transitions)
        .Field("defaultState", &Animator::defaultState);
    r.Register<SnapScrollList>("SnapScrollList")
        .Field("items", &SnapScrollList::items)
        .Field("pivot", &SnapScrollList::pivot)
        .Field("vertical", &SnapScrollList::vertical)
        .Field("spacing", &SnapScrollList::spacing)
        .Field("endless", &SnapScrollList::endless)
        .Field("snapDuration", &SnapScrollList::snapDuration);
}

}  // namespace eng
