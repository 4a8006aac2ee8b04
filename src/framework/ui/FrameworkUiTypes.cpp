#include "framework/ui/FrameworkUiTypes.h"

#include "engine/ui/ComponentRegistry.h"
#include "engine/ui/UiFieldCodecs.h"
#include "framework/ui/CommonButton.h"
#include "framework/ui/DynamicScrollView.h"
#include "framework/ui/DynamicScrollViewCell.h"
#include "framework/ui/LoaderRotation.h"
#include "framework/ui/LoadingDot.h"
#include "framework/ui/StaticLanguageSetter.h"
#include "framework/ui/ToggleStateHandler.h"
#include "framework/ui/VeyInfiniteScroll.h"
#include "framework/ui/VeyMagneticInfiniteScroll.h"

namespace {

template <class T>
void EnabledField(eng::ComponentTypeBuilder<T>& b) {
    b.template Property<bool>(
        "enabled", [](const T& c) { return c.IsEnabled(); }, [](T& c, bool on) { c.SetEnabled(on); });
}

/// The fields a layout sets on a recycling list.
template <class T>
void ScrollViewFields(eng::ComponentTypeBuilder<T>& b) {
    b.Field("itemTemplate", &DynamicScrollView::itemTemplate)
        .Field("itemWidth", &DynamicScrollView::itemWidth)
        .Field("itemHeight", &DynamicScrollView::itemHeight)
        .Field("ySpacing", &DynamicScrollView::ySpacing)
        .Field("xSpacing", &DynamicScrollView::xSpacing)
        .Field("xStartOffset", &DynamicScrollView::xStartOffset)
        .Field("alignCenter", &DynamicScrollView::alignCenter)
        .Field("AddWidth", &DynamicScrollView::AddWidth)
        .Field("additionalRender", &DynamicScrollView::additionalRender);
    EnabledField(b);
}

}  // namespace

void FrameworkUiTypes::RegisterAll() {
    RegisterAll(eng::ComponentRegistry::Get());
}

void FrameworkUiTypes::RegisterAll(eng::ComponentRegistry& r) {
    {
        auto b = r.Register<CommonButton>("CommonButton");
        b.Field("btn", &CommonButton::btn)
            .Field("clickerTrans", &CommonButton::clickerTrans)
            .Field("mLabel", &CommonButton::mLabel);
        EnabledField(b);
    }
    {
        auto b = r.Register<ToggleStateHandler>("ToggleStateHandler");
        b.Field("mToggle", &ToggleStateHandler::mToggle)
            .Field("mText", &ToggleStateHandler::mText)
            .Field("selectedLine", &ToggleStateHandler::selectedLine);
        EnabledField(b);
    }
    {
        auto b = r.Register<LoadingDot>("LoadingDot");
        b.Field("text", &LoadingDot::text)
            .Field("mText", &LoadingDot::mText)
            .Field("interval", &LoadingDot::interval);
        EnabledField(b);
    }
    {
        auto b = r.Register<LoaderRotation>("LoaderRotation");
        b.Field("rotateSpeed", &LoaderRotation::rotateSpeed);
        EnabledField(b);
    }
    {
        auto b = r.Register<StaticLanguageSetter>("StaticLanguageSetter");
        b.Field("languageId", &StaticLanguageSetter::languageId);
        EnabledField(b);
    }

    r.Register<DynamicScrollViewCell>("DynamicScrollViewCell");
    {
        auto b = r.Register<DynamicScrollView>("DynamicScrollView");
        ScrollViewFields(b);
    }
    {
        auto b = r.Register<VeyInfiniteScroll>("VeyInfiniteScroll");
        ScrollViewFields(b);
    }
    {
        auto b = r.Register<VeyMagneticInfiniteScroll>("VeyMagneticInfiniteScroll");
        b.Field("items", &eng::SnapScrollList::items)
            .Field("pivot", &eng::SnapScrollList::pivot)
            .Field("vertical", &eng::SnapScrollList::vertical)
            .Field("spacing", &eng::SnapScrollList::spacing)
            .Field("endless", &eng::SnapScrollList::endless)
            .Field("snapDuration", &eng::SnapScrollList::snapDuration)
            .Field("selectedColor", &VeyMagneticInfiniteScroll::selectedColor)
            .Field("normalColor", &VeyMagneticInfiniteScroll::normalColor)
            .Field("selectedFontSize", &VeyMagneticInfiniteScroll::selectedFontSize)
            .Field("normalFontSize", &VeyMagneticInfiniteScroll::normalFontSize)
            .Field("selectedFontStyle", &VeyMagneticInfiniteScroll::selectedFontStyle)
            .Field("normalFontStyle", &VeyMagneticInfiniteScroll::normalFontStyle);
        EnabledField(b);
    }
}
