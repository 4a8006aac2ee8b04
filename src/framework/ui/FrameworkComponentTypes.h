#pragma once
#include "engine/ui/ComponentRegistry.h"
#include "framework/ui/UIPanel.h"
#include "framework/ui/UIWidget.h"

/// Registers the framework's components with the layout loader: the panel manager, the plain panel, the
/// audio object (source and controller), and the common controls and lists of FrameworkUiTypes. Idempotent.
class FrameworkComponentTypes {
public:
    static void RegisterAll();

    /// Declares the fields every widget shares (its named children).
    template <class T>
    static eng::ComponentTypeBuilder<T> WidgetFields(eng::ComponentTypeBuilder<T> b) {
        return b.Field("compItemList", &UIWidget::compItemList);
    }
    /// Declares the fields every panel shares: named children, fade group, content root, fade length.
    template <class T>
    static eng::ComponentTypeBuilder<T> PanelFields(eng::ComponentTypeBuilder<T> b) {
        return WidgetFields(b)
            .Field("transGroup", &UIPanel::transGroup)
            .Field("contentRoot", &UIPanel::contentRoot)
            .Field("transDuration", &UIPanel::transDuration);
    }
};
