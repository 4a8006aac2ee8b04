#pragma once
#include <functional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "framework/core/VeyEventParam.h"

/// A label that shows a text of the language table by id and reads it again whenever the language
/// setting changes. The table lives above this layer, so it hands its lookup in through SetTextSource.
class StaticLanguageSetter : public eng::Component {
public:
    /// Looks up the text of a language id in the build's language.
    using TextSource = std::function<std::string(int languageId)>;

    /// The text on this object, found when started.
    eng::Ref<eng::Text> mText;
    /// The language-table id shown.
    int languageId = 0;

    /// Installs the language-table lookup (the table does so when it comes into being).
    static void SetTextSource(TextSource source);
    /// The text of an id through the installed lookup; "Undefine_<id>" while none is installed.
    static std::string GetLanguage(int languageId);

    /// Sets the text from the language table again.
    void RefreshText();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnEvent(int eventId, VeyEventParam* param);

    eng::Connection languageChanged_;
};
