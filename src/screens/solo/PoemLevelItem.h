#pragma once
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Color.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/Vec2.h"
#include "engine/ui/Vec3.h"
#include "framework/ui/DynamicScrollViewCell.h"

/// Which side of the zigzag path a level cell's circle stands on.
enum class EnLevelItemStyle { Left = 0, Right = 1 };

/// One cell of the solo level list: the level number in a circle (a lock when locked, highlighted when it is
/// the next to play), the poem's title and author, the recorded time, and the connector to the next cell.
class PoemLevelItem : public DynamicScrollViewCell {
public:
    /// Positions of the circle, text and offset groups, the connector's pivot, rotation and position.
    static constexpr eng::Vec2 leftLevelPos{-361, -7}, rightLevelPos{361, -7};
    static constexpr eng::Vec2 leftTextPos{140, 0}, rightTextPos{-140, 0};
    static constexpr eng::Vec2 leftOffsetPos{8, 8}, rightOffsetPos{-8, 8};
    static constexpr eng::Vec2 leftPivot{0, 0.5f}, rightPivot{1, 0.5f};
    static constexpr eng::Vec3 leftEulerAngles{0, 0, -21}, rightEulerAngles{0, 0, 21};
    static constexpr eng::Vec2 linePos{0, 3};

    eng::SpritePtr levelCircle;
    eng::SpritePtr levelCircleShadow;
    eng::SpritePtr nextLevelCircle;
    eng::SpritePtr nextLevelCircleShadow;
    eng::Ref<eng::Text> mLevelText;
    eng::Ref<eng::GameObject> mLock;
    eng::Ref<eng::Text> mLockLevelId;
    eng::Ref<eng::Text> mPoemInfoText;
    eng::Ref<eng::Text> mUseTimeText;
    eng::Ref<eng::RectTransform> levelTrans;
    eng::Ref<eng::RectTransform> textsTrans;
    eng::Ref<eng::RectTransform> offsetTrans;
    eng::Ref<eng::Button> itemBtn;
    eng::Ref<eng::RectTransform> lineTrans;
    eng::Ref<eng::Image> shadowImage;
    eng::Ref<eng::Image> circleImage;
    eng::Color normalColor = eng::Color::Black();
    eng::Color nextLevelColor = eng::Color::White();

    /// Gets the level when the cell is pressed.
    std::function<void(int)> clickCallback;
    /// The level shown; -1 before the first fill.
    int level = -1;

    /// Shows one level; every part of the cell is set again, so a recycled cell keeps nothing of before.
    void SetData(int level, bool isLock, const std::string& poemInfo, const std::string& timeInfo,
                 EnLevelItemStyle style, bool isLast, std::function<void(int)> clickCallback,
                 int nextLevelId);

protected:
    void Start() override;
};
