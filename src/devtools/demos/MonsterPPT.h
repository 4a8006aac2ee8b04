#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"

/// Demo: a slideshow of pictures on the object's image, or one random picture kept.
class MonsterPPT : public eng::Component {
public:
    std::vector<eng::SpritePtr> monsters;
    /// Seconds each picture stays.
    float interval = 1;
    /// Height given to the image; the width follows the picture's proportions.
    float constantHeight = 100;
    /// One random picture from then on instead of a slideshow.
    bool constant = false;

    eng::Ref<eng::Image> mImage;
    int index = 0;
    float ticker = 0;

    /// Shows the next picture (or a random one) for `interval` seconds.
    void SetMonster();

protected:
    void Start() override;
    void Update() override;
};
