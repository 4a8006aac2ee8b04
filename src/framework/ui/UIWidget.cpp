/*
 * Ties a widget's named children and its event registrations to its lifetime. Awake builds the
 * name dictionary first, because the BindComp lookups meant for OnInitCompos read it. Each lookup
 * that fails raises missingBindings_, and a non-zero count keeps OnAfterInitCompos and OnStart
 * from running. An event registered through RegisterEvent arrives in ProcessEvent, which passes it
 * on to OnEvent while the widget is alive.
 */
#include "framework/ui/UIWidget.h"

#include "engine/core/Log.h"
#include "engine/ui/NamedChildren.h"
#include "framework/core/VeyEventManager.h"

uint32_t UIWidget::HashName(std::string_view name) {
    uint32_t h = 2166136261u;
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    return h;
}

eng::RectTransform* UIWidget::rectTrans() {
    if (auto* rt = _rectTrans.Get()) return rt;
    _rectTrans = GetGameObject().GetComponent<eng::RectTransform>();
    return _rectTrans.Get();
}

void UIWidget::Awake() {
    BindChildren();
    OnInitCompos();
    if (HasMissingBindings()) return;  // logged; the handlers would reach for what is not there
    OnAfterInitCompos();
}

void UIWidget::BindChildren() {
    // A layout file's own "names" list serves the widget at its root unless the widget lists its own.
    if (compItemList.empty())
        if (auto* names = GetGameObject().GetComponent<eng::NamedChildren>())
            for (auto& item : names->items) compItemList.push_back({item.name, item.obj});
    compItemDict.clear();
    // When a name is listed twice the first entry wins, because try_emplace leaves an existing key
    // alone.
    for (auto& item : compItemList) compItemDict.try_emplace(HashName(item.Name), item);
}

void UIWidget::Start() {
    if (HasMissingBindings()) return;
    OnStart();
}

void UIWidget::OnDestroy() {
    // The registrations go before OnClose runs, so an override of OnClose cannot count on
    // receiving further events.
    eventConnections_.clear();
    eventList.clear();
    eventList.shrink_to_fit();
    OnClose();
}

eng::GameObject* UIWidget::GetComp(std::string_view compName) const {
    auto it = compItemDict.find(HashName(compName));
    return it == compItemDict.end() ? nullptr : it->second.Obj.Get();
}

eng::GameObject* UIWidget::BindComp(std::string_view layout, std::string_view compName) {
    eng::GameObject* obj = GetComp(compName);
    if (!obj) MissBinding(layout, compName, false);
    return obj;
}

void UIWidget::MissBinding(std::string_view layout, std::string_view compName, bool objectFound) {
    ++missingBindings_;
    if (objectFound) {
        // The component type is read from the name's last part: "R_Msg_Text" reports "Text", and a
        // name without an underscore is reported whole.
        auto cut = compName.rfind('_');
        std::string_view type = cut == std::string_view::npos ? compName : compName.substr(cut + 1);
        eng::Log::Error("Layout {0}: the named child {1} has no {2} component", layout, compName, type);
    } else {
        eng::Log::Error("Layout {0}: the named child {1} is not in the layout", layout, compName);
    }
}

void UIWidget::RegisterEvent(int eventId) {
    // A second connection for the same id would deliver each event twice.
    for (int id : eventList)
        if (id == eventId) return;
    eventList.push_back(eventId);
    eventConnections_.push_back(
        VeyEventManager::Inst()->Connect(eventId, VeyEventCallback(this, &UIWidget::ProcessEvent)));
}

void UIWidget::SendEvent(int eventId, std::shared_ptr<VeyEventParam> eventParam) {
    VeyEventManager::Inst()->SendEvent(eventId, std::move(eventParam));
}

void UIWidget::ProcessEvent(int eventId, VeyEventParam* eventParam) {
    // A widget on its way out (its children already gone) hears nothing more.
    if (!IsAlive()) return;
    OnEvent(eventId, eventParam);
}
