#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/RectTransform.h"
#include "framework/core/VeyEventParam.h"

/// Base of the screens and of the widgets that bind named children: binds the children its layout names,
/// routes event-bus events to OnEvent and removes its registrations when destroyed.
class UIWidget : public eng::Component {
public:
    /// One named child: its binding name ("R_Msg_Text" or "R_PopMsgItem") and the object.
    struct CompItem {
        std::string Name;
        eng::Ref<eng::GameObject> Obj;

        template <class Self, class V>
        static void Fields(Self& r, V& v) {
            v("Name", r.Name);
            v("Obj", r.Obj);
        }
    };

    /// The named children; when the layout sets none, the names listed by the layout file for this object.
    std::vector<CompItem> compItemList;
    /// The event ids this widget registered.
    std::vector<int> eventList;

    /// The 32-bit hash names are bound by (FNV-1a of the UTF-8 bytes).
    static uint32_t HashName(std::string_view name);

    /// The widget's own rect transform (looked up again when the cached one is gone).
    eng::RectTransform* rectTrans();

    /// Never called by the framework.
    virtual void UpdateData() {}
    /// Whether a binding of the generated base found nothing (logged when it happened).
    bool HasMissingBindings() const { return missingBindings_ > 0; }

protected:
    /// Creation: binds the named children, then OnInitCompos and OnAfterInitCompos.
    void Awake() override;
    /// Before the first frame: OnStart.
    void Start() override;
    /// Unregisters the widget's events (without creating the event manager), then OnClose.
    void OnDestroy() override;

    /// Fills the bound fields (the generated panel bases override this).
    virtual void OnInitCompos() {}
    /// Registers events and button handlers.
    virtual void OnAfterInitCompos() {}
    virtual void OnStart() {}
    /// Redraws; screens call it themselves.
    virtual void OnRefreshUI() {}
    virtual void OnClose() {}
    /// A registered event arrived.
    virtual void OnEvent(int eventId, VeyEventParam* eventParam) {}

    /// The object bound to a name, or nullptr.
    eng::GameObject* GetComp(std::string_view compName) const;
    /// The T component of the object bound to a name, or nullptr.
    template <class T>
    T* GetComp(std::string_view compName) const {
        eng::GameObject* obj = GetComp(compName);
        return obj ? obj->GetComponent<T>() : nullptr;
    }

    /// The object bound to a name; when there is none, logs one error naming the layout and the child,
    /// and the widget counts as unbound (its later hooks do not run, the panel manager refuses it).
    eng::GameObject* BindComp(std::string_view layout, std::string_view compName);
    /// The T component of the object bound to a name, with the same error when either is missing.
    template <class T>
    T* BindComp(std::string_view layout, std::string_view compName) {
        eng::GameObject* obj = GetComp(compName);
        T* comp = obj ? obj->GetComponent<T>() : nullptr;
        if (!comp) MissBinding(layout, compName, obj != nullptr);
        return comp;
    }

    /// Registers this widget for an event id once.
    void RegisterEvent(int eventId);
    /// Queues an event on the bus.
    void SendEvent(int eventId, std::shared_ptr<VeyEventParam> eventParam = nullptr);

private:
    void ProcessEvent(int eventId, VeyEventParam* eventParam);
    void BindChildren();
    void MissBinding(std::string_view layout, std::string_view compName, bool objectFound);

    std::unordered_map<uint32_t, CompItem> compItemDict;
    std::vector<eng::Connection> eventConnections_;  // one per id of eventList
    eng::Ref<eng::RectTransform> _rectTrans;
    int missingBindings_ = 0;
};
