/*
 * Builds the lookup from screen key to layout address and layer that the panel manager consults
 * when it opens a screen. The first dataDict call fills a static map through AddUIConfig; later
 * calls return the same map, and GetUIConfig searches it.
 */
#include "framework/ui/UIConfigs.h"

#include <stdexcept>

#include "framework/ui/UIEnums.h"

// emplace leaves an existing row untouched and reports false, so a repeated key throws instead of
// being dropped silently.
void UIConfigs::AddUIConfig(std::map<int, UIConfig>& dict, int uiKey, const char* uiResName,
                            UILayer uiLayer) {
    // A key appears once; a second row would be a mistake in the table below.
    if (!dict.emplace(uiKey, UIConfig{uiKey, uiResName, uiLayer}).second)
        throw std::logic_error("UIConfigs: key listed twice: " + std::to_string(uiKey));
}

const std::map<int, UIConfig>& UIConfigs::dataDict() {
    // The lambda runs once, on the first call. If it throws, the static stays unbuilt and the next
    // call runs it again.
    static const std::map<int, UIConfig> dict = [] {
        std::map<int, UIConfig> d;
        AddUIConfig(d, UIEnums::UIMainPanel, "UI/UIMainPanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UISoloLevelPanel, "UI/UISoloLevelPanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UILowPropertyMsgPanel, "UI/UILowPropertyMsgPanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UIStorePanel, "UI/UIStorePanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UISoloPlayPanel, "UI/UISolePlayPanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UIPrivacyPanel, "UI/UIPrivacyPanel", UILayer::Popup);
        AddUIConfig(d, UIEnums::UISettingPanel, "UI/UISettingPanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UIRankPlayPanel, "UI/UIRankPlayPanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UIRankEndPanel, "UI/UIRankEndPanel", UILayer::Panel);
        // An address need not match its constant's name, so it has to be read from the row and
        // cannot be derived from the key.
        AddUIConfig(d, UIEnums::UIRankEndQuitMsgPanel, "UI/UIQuitRankPlayMsgPanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UIRankPanel, "UI/UIRankPanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UIReadyPanel, "UI/UIReadyPanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UIMatchPlayPanel, "UI/UIMatchPlayPanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UIMatchPlayEndPanel, "UI/UIMatchEndPanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UIFortuneStorePanel, "UI/UIFortuneStorePanel", UILayer::Panel);
        AddUIConfig(d, UIEnums::UILoadingPanel, "UI/UILoadingPanel", UILayer::Popup);
        AddUIConfig(d, UIEnums::UIMessagePanel, "UI/UIMessagePanel", UILayer::Popup);
        AddUIConfig(d, UIEnums::UINewPlayerPanel, "UI/UINewPlayerPanel", UILayer::Popup);
        AddUIConfig(d, UIEnums::UIPopMessagePanel, "UI/UIPopMessagePanel", UILayer::Popup);
        return d;
    }();
    return dict;
}

// The map is const and static, so a returned pointer stays valid while the program runs. A key
// without a row, such as 7, gives nullptr.
const UIConfig* UIConfigs::GetUIConfig(int uiKey) {
    auto& dict = dataDict();
    auto it = dict.find(uiKey);
    return it == dict.end() ? nullptr : &it->second;
}
