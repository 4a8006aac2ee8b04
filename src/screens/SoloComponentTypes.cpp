/*
 * Registers the solo screens together with the poem, answer and result components they are built
 * from. Every entry pairs a class with a string name, and the Field() calls pair strings with
 * member pointers, through which a registered value can be reached on an instance. The order of
 * the entries carries no data from one to the next, and the single run is ensured by
 * ScreenComponentTypes::RegisterAll().
 */
#include "screens/SoloComponentTypes.h"

#include "engine/ui/ComponentRegistry.h"
#include "framework/ui/FrameworkComponentTypes.h"
#include "screens/poem/PoemComp.h"
#include "screens/poem/PoemSymbolsOnMatchPlay.h"
#include "screens/poem/ResultAnim.h"
#include "screens/poem/SelectionGroup.h"
#include "screens/poem/SelectionItem.h"
#include "screens/poem/SoloResultComp.h"
#include "screens/solo/PoemLevelItem.h"
#include "screens/solo/UISoloLevelPanel.h"
#include "screens/solo/UISoloPlayPanel.h"

void SoloComponentTypes::RegisterAll() {
    auto& r = eng::ComponentRegistry::Get();
    // Only members listed here are registered. A member added to the class stays unknown to the
    // registry until it gets its own Field() line.
    r.Register<PoemComp>("PoemComp")
        .Field("mTitleText", &PoemComp::mTitleText)
        .Field("mAuthorText", &PoemComp::mAuthorText)
        .Field("mPoemText", &PoemComp::mPoemText)
        .Field("answerText", &PoemComp::answerText)
        .Field("mSelectionGroup", &PoemComp::mSelectionGroup)
        .Field("poemScroll", &PoemComp::poemScroll);
    r.Register<PoemSymbolsOnMatchPlay>("PoemSymbolsOnMatchPlay")
        .Field("symbols", &PoemSymbolsOnMatchPlay::symbols)
        .Field("coolColor", &PoemSymbolsOnMatchPlay::coolColor)
        .Field("failedColor", &PoemSymbolsOnMatchPlay::failedColor);
    // Besides object members, the layout numbers columns and spacing are registered, so they can
    // be set without changing code.
    r.Register<SelectionGroup>("SelectionGroup")
        .Field("rawItem", &SelectionGroup::rawItem)
        .Field("content", &SelectionGroup::content)
        .Field("columns", &SelectionGroup::columns)
        .Field("spacing", &SelectionGroup::spacing);
    // The borders, colours and marks for the right and wrong states are separate fields, so each
    // state's look can be set on its own.
    r.Register<SelectionItem>("SelectionItem")
        .Field("normalBorder", &SelectionItem::normalBorder)
        .Field("coolBorder", &SelectionItem::coolBorder)
        .Field("failedBorder", &SelectionItem::failedBorder)
        .Field("coolBG", &SelectionItem::coolBG)
        .Field("rightColor", &SelectionItem::rightColor)
        .Field("wrongColor", &SelectionItem::wrongColor)
        .Field("mBorderImage", &SelectionItem::mBorderImage)
        .Field("mText", &SelectionItem::mText)
        .Field("mRight", &SelectionItem::mRight)
        .Field("mWrong", &SelectionItem::mWrong)
        .Field("mItemBtn", &SelectionItem::mItemBtn)
        .Field("mTrick", &SelectionItem::mTrick);
    // The registered name is spelled resultFaild, like the member. Correcting only the string
    // would break layouts that use this spelling.
    r.Register<ResultAnim>("ResultAnim")
        .Field("resultFaild", &ResultAnim::resultFaild)
        .Field("resultCool", &ResultAnim::resultCool);
    r.Register<SoloResultComp>("SoloResultComp")
        .Field("mTimeText", &SoloResultComp::mTimeText)
        .Field("quitBtn", &SoloResultComp::quitBtn)
        .Field("continueBtn", &SoloResultComp::continueBtn)
        .Field("rightObj", &SoloResultComp::rightObj)
        .Field("wrongObj", &SoloResultComp::wrongObj);
    // The normal and next-level looks have separate circle, shadow and colour fields, so both must
    // be supplied for a row that can show either.
    r.Register<PoemLevelItem>("PoemLevelItem")
        .Field("levelCircle", &PoemLevelItem::levelCircle)
        .Field("levelCircleShadow", &PoemLevelItem::levelCircleShadow)
        .Field("nextLevelCircle", &PoemLevelItem::nextLevelCircle)
        .Field("nextLevelCircleShadow", &PoemLevelItem::nextLevelCircleShadow)
        .Field("mLevelText", &PoemLevelItem::mLevelText)
        .Field("mLock", &PoemLevelItem::mLock)
        .Field("mLockLevelId", &PoemLevelItem::mLockLevelId)
        .Field("mPoemInfoText", &PoemLevelItem::mPoemInfoText)
        .Field("mUseTimeText", &PoemLevelItem::mUseTimeText)
        .Field("levelTrans", &PoemLevelItem::levelTrans)
        .Field("textsTrans", &PoemLevelItem::textsTrans)
        .Field("offsetTrans", &PoemLevelItem::offsetTrans)
        .Field("itemBtn", &PoemLevelItem::itemBtn)
        .Field("lineTrans", &PoemLevelItem::lineTrans)
        .Field("shadowImage", &PoemLevelItem::shadowImage)
        .Field("circleImage", &PoemLevelItem::circleImage)
        .Field("normalColor", &PoemLevelItem::normalColor)
        .Field("nextLevelColor", &PoemLevelItem::nextLevelColor);
    // The two panels add no fields beyond those from PanelFields(), so a member of theirs that a
    // layout should fill needs a Field() chained here.
    FrameworkComponentTypes::PanelFields(r.Register<UISoloLevelPanel>("UISoloLevelPanel"));
    FrameworkComponentTypes::PanelFields(r.Register<UISoloPlayPanel>("UISoloPlayPanel"));
}
