#pragma once
#include <string>

#include "engine/core/Task.h"
#include "panels/UINewPlayerPanelBase.h"

/// The naming step of a new device: the player types or draws a name, and the screen registers it with
/// the back end (up to three requests) before the start-up goes on.
class UINewPlayerPanel : public UINewPlayerPanelBase {
public:
    /// Requests sent for one registration at most.
    static constexpr int kMaxRequests = 3;

    /// Puts a random nickname of the build's language into the name field.
    void SetRandomName();
    /// Registers the name; on success stores the player and enters the game, else shows a toast.
    eng::Task<void> EnterGame(std::string name);

protected:
    void OnAfterInitCompos() override;

private:
    void OnConfirm();
    void ShowLoading(bool shown);
};
