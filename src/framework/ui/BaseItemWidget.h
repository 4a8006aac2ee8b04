#pragma once
#include "framework/ui/UIData.h"
#include "framework/ui/UIWidget.h"

/// A widget that is handed a data value and redraws from it.
class BaseItemWidget : public UIWidget {
public:
    /// The data last handed over.
    UIData baseData;

    /// Stores the data and calls OnSetData.
    void SetData(UIData value) {
        baseData = value;
        OnSetData(std::move(value));
    }
    /// Redraws; empty in the base.
    virtual void RefreshUI() {}

protected:
    virtual void OnSetData(UIData value) {}
};
