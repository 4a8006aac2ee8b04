/*
 * Switches the result marks; a fail mark once shown stays until HideResult runs, as OnResult turns
 * nothing off.
 */
#include "screens/poem/ResultAnim.h"

void ResultAnim::HideResult() {
    if (auto* fail = resultFaild.Get()) fail->SetActive(false);
    if (auto* cool = resultCool.Get()) cool->SetActive(false);
}

void ResultAnim::OnResult(bool isRight, bool hasTrick) {
    if (hasTrick && !isRight)
        if (auto* fail = resultFaild.Get()) fail->SetActive(true);
}
