#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

/// The analytics entry point: named events without parameters.
class VeyAnalyst : public eng::Component {
public:
    /// The live analytics component; creates it (persistent object "VeyAnalyst") when there is none. It
    /// starts the service only when the engine starts the component.
    static VeyAnalyst* Inst();
    /// The live analytics component, or nullptr; never creates one.
    static VeyAnalyst* GetInstance() { return _inst.Get(); }

    /// Called once by the engine driver.
    virtual void Init() {}
    /// Runs when the engine starts the component.
    virtual void OnStart() {}
    /// Sends one event by name; never fails towards the caller.
    virtual void TrackEvent(const std::string& eventName) { (void)eventName; }

protected:
    void Start() override { OnStart(); }

    static inline eng::Ref<VeyAnalyst> _inst;
};
