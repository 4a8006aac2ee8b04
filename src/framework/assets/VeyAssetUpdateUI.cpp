/*
 * Shows download progress as the fill amount of an image, and does nothing while no image is set.
 */
#include "framework/assets/VeyAssetUpdateUI.h"

#include <algorithm>

void VeyAssetUpdateUI::UpdateProgress(int64_t downloadedSize, int64_t needDownloadSize) {
    eng::Image* image = mProgressImage.Get();
    if (!image) return;
    float share = static_cast<float>(downloadedSize) / static_cast<float>(needDownloadSize);
    // 150 of 100 gives 1.5 and is capped to a full bar.
    image->fillAmount = share >= 0.0f ? std::min(share, 1.0f) : 0.0f;  // 0 of 0 (NaN) shows empty
}

void VeyAssetUpdateUI::OnUpdateComplete() {
    if (eng::Image* image = mProgressImage.Get()) image->fillAmount = 1.0f;
}
