#pragma once
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "framework/core/VeySingleton.h"

/// The progress view of an asset update, placed in a scene by the developer (the updater never makes one).
class VeyAssetUpdateUI : public VeySingleton<VeyAssetUpdateUI> {
public:
    /// The bar whose fill amount shows the progress.
    eng::Ref<eng::Image> mProgressImage;

    /// Fills the bar to downloaded / needed (single precision, clamped to 0..1).
    void UpdateProgress(int64_t downloadedSize, int64_t needDownloadSize);
    /// A download failed; the view shows nothing of it.
    void OnDownloadFaild() {}
    /// Fills the bar.
    void OnUpdateComplete();
};
