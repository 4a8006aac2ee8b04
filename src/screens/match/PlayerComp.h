#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

/// One player's row on the match screens: the name and one mark per question coloured by its result.
class PlayerComp : public eng::Component {
public:
    eng::Ref<eng::Text> mPlayerName;
    std::vector<eng::Ref<eng::Image>> fillObjArray;
    eng::Color normalColor = eng::Color::White();
    eng::Color rightColor = eng::Color::White();
    eng::Color wrongColor = eng::Color::White();

    void SetPlayerName(const std::string& name);
    /// Mark i by code data[i]: 0 not answered, 1 right, 2 wrong; other codes leave it as it is.
    void SetData(const std::vector<int>& data);

protected:
    void Awake() override;
};
