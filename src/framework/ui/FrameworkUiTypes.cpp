/*
 * Holds the registrations of the common controls, labels and lists, pairing each type name with
 * the members that can be set from outside. Members that a component finds or computes while
 * running are left out. The overload with a registry does the work, while the one without goes
 * through FrameworkComponentTypes.
 */
#include "framework/ui/FrameworkUiTypes.h"

#include "engine/ui/ComponentRegistry.h"
#include "framework/ui/CommonButton.h"
#include "framework/ui/DynamicScrollView.h"
#include "framework/ui/DynamicScrollViewCell.h"
#include "framework/ui/FrameworkComponentTypes.h"
#include "framework/ui/LoaderRotation.h"
#include "framework/ui/LoadingDot.h"
#include "framework/ui/StaticLanguageSetter.h"
#include "framework/ui/ToggleStateHandler.h"
#include "framework/ui/VeyInfiniteScroll.h"
#include "framework/ui/VeyMagneticInfiniteScroll.h"

// The detour registers the manager, panel and audio types as well, and its once-only flag covers
// this route too.
void FrameworkUiTypes::RegisterAll() {
    FrameworkComponentTypes::RegisterAll();
}

// There is no such flag here: each call registers everything again.
void FrameworkUiTypes::RegisterAll(eng::ComponentRegistry& r) {
    // The edge offsets are not listed, since the button remembers them itself at its start.
    r.Register<CommonButton>("CommonButton")
        .Field("btn", &CommonButton::btn)
        .Field("clickerTrans", &CommonButton::clickerTrans)
        .Field("mLabel", &CommonButton::mLabel);
    r.Register<ToggleStateHandler>("ToggleStateHandler")
        .Field("mToggle", &ToggleStateHandler::mToggle)
        .Field("mText", &ToggleStateHandler::mText)
        .Field("selectedLine", &ToggleStateHandler::selectedLine);
    // Here text is the list of strings and mText the label that shows them; ticker and index are
    // running state and stay out.
    r.Register<LoadingDot>("LoadingDot")
        .Field("text", &LoadingDot::text)
        .Field("mText", &LoadingDot::mText)
        .Field("interval", &LoadingDot::interval);
    r.Register<LoaderRotation>("LoaderRotation").Field("rotateSpeed", &LoaderRotation::rotateSpeed);
    // Only the id is listed, because the label is looked up on the same object in Start.
    r.Register<StaticLanguageSetter>("StaticLanguageSetter")
        .Field("languageId", &StaticLanguageSetter::languageId);

    r.Register<DynamicScrollViewCell>("DynamicScrollViewCell");
    // InitData overwrites itemWidth and itemHeight with the template's size, so values set here
    // last only until then. OnFill is code and has to be assigned by the owner.
    r.Register<DynamicScrollView>("DynamicScrollView")
        .Field("itemTemplate", &DynamicScrollView::itemTemplate)
        .Field("itemWidth", &DynamicScrollView::itemWidth)
        .Field("itemHeight", &DynamicScrollView::itemHeight)
        .Field("ySpacing", &DynamicScrollView::ySpacing)
        .Field("xSpacing", &DynamicScrollView::xSpacing)
        .Field("xStartOffset", &DynamicScrollView::xStartOffset)
        .Field("alignCenter", &DynamicScrollView::alignCenter)
        .Field("AddWidth", &DynamicScrollView::AddWidth)
        .Field("additionalRender", &DynamicScrollView::additionalRender);
    r.Register<VeyInfiniteScroll>("VeyInfiniteScroll").FieldsOf<DynamicScrollView>();
    // The list's base fields come from SnapScrollList; the six named here are paired looks for
    // selected and normal entries.
    r.Register<VeyMagneticInfiniteScroll>("VeyMagneticInfiniteScroll")
        .FieldsOf<eng::SnapScrollList>()
        .Field("selectedColor", &VeyMagneticInfiniteScroll::selectedColor)
        .Field("normalColor", &VeyMagneticInfiniteScroll::normalColor)
        .Field("selectedFontSize", &VeyMagneticInfiniteScroll::selectedFontSize)
        .Field("normalFontSize", &VeyMagneticInfiniteScroll::normalFontSize)
        .Field("selectedFontStyle", &VeyMagneticInfiniteScroll::selectedFontStyle)
        .Field("normalFontStyle", &VeyMagneticInfiniteScroll::normalFontStyle);
}
