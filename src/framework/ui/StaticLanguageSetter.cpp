#include "framework/ui/StaticLanguageSetter.h"

#include "engine/core/GameObject.h"
#include "framework/core/EventID.h"
#include "framework/core/VeyEventManager.h"

namespace {

// A static inside a function is built on first use, so a source can be installed even during
// static initialization.
StaticLanguageSetter::TextSource& Source() {
    static StaticLanguageSetter::TextSource source;
    return source;
}

}  // namespace

// Labels already showing keep their text until their next refresh.
void StaticLanguageSetter::SetTextSource(TextSource source) {
    Source() = std::move(source);
}

std::optional<std::string> StaticLanguageSetter::GetLanguage(int id) {
    if (auto& source = Source()) return source(id);
    return std::nullopt;
}

void StaticLanguageSetter::Start() {
    mText = GetGameObject().GetComponent<eng::Text>();
    languageChanged_ = VeyEventManager::Inst()->Connect(
        EventID::OnLanguageSettingChanged, VeyEventCallback(this, &StaticLanguageSetter::OnEvent));
    RefreshText();
}

void StaticLanguageSetter::OnDestroy() {
    // Ends the subscription so that no event reaches a destroyed label.
    languageChanged_.Disconnect();
}

void StaticLanguageSetter::OnEvent(int, VeyEventParam*) {
    RefreshText();
}

void StaticLanguageSetter::RefreshText() {
    auto* text = mText.Get();
    if (!text) return;
    if (auto shown = GetLanguage(languageId)) text->SetText(*shown);
}
