#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"

/// A row of marks coloured by per-question results (0 right, anything else wrong); hidden when started.
class PoemSymbolsOnMatchPlay : public eng::Component {
public:
    std::vector<eng::Ref<eng::Image>> symbols;
    eng::Color coolColor = eng::Color::White();
    eng::Color failedColor = eng::Color::White();
    /// The colour of a mark with no result.
    eng::Color colorAlpha0{0, 0, 0, 0};

    /// Every mark gets colorAlpha0.
    void ResetAll();
    /// Mark i gets coolColor for a 0 and failedColor otherwise, for every i both lists have.
    void SetData(const std::vector<int>& results);

protected:
    void Start() override { ResetAll(); }
};
