#pragma once
#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "framework/assets/VersionInfo.h"
#include "framework/core/VeySingleton.h"

/// Checks for a newer release: reads the version file from the first of three mirrors that answers (up to
/// five passes over them), keeps it, announces it, and on iPhone offers an update when the release differs.
class VersionUpdator : public VeySingleton<VersionUpdator> {
public:
    /// The last version file read, or none.
    const std::optional<VersionInfo>& versionInfo() const { return _versionInfo; }
    /// The update dialog; shows nothing in this game beyond calling `onDialogUpdate` when one is set.
    void DialogUpdate(bool forceUpdate) {
        if (onDialogUpdate) onDialogUpdate(forceUpdate);
    }
    /// What the update dialog does (nothing by default).
    std::function<void(bool forceUpdate)> onDialogUpdate;

    /// Mirrors of the version file in the order they are tried (from the build settings).
    std::array<std::string, 3> VERSION_INFO_URL;
    /// Passes over the mirrors before the check gives up.
    static constexpr int kPasses = 5;

    /// The running check (done once a file was read or every pass failed).
    const eng::Task<void>& CheckTask() const { return checking_; }

    /// Whether a build of version `build` should be offered release `info` on iPhone; `forceUpdate` says
    /// whether the major or minor part differs (a patch alone is optional).
    static bool NeedsUpdate(const std::string& build, const VersionInfo& info, bool& forceUpdate);

protected:
    void InitOnCreate() override;

private:
    eng::Task<void> Checking();
    eng::Task<std::optional<VersionInfo>> CheckVersion(std::string url);
    void OnVersionInfoLoaded(VersionInfo info);

    std::optional<VersionInfo> _versionInfo;
    eng::Task<void> checking_;
};
