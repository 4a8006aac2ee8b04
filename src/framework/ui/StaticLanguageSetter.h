#pragma once
#include <functional>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Connection.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "framework/core/VeyEventParam.h"

/// A label that shows a text of the language table by id and reads it again whenever the language
/// setting changes. The table lives above this layer, so it hands its lookup in through SetTextSource.
/// Until the table has its texts the label keeps the text its layout gave it.
class StaticLanguageSetter : public eng::Component {
public:
    /// Looks up the text of a language id in the build's language; nothing while the table is not loaded.
    using TextSource = std::function<std::optional<std::string>(int languageId)>;

    /// The text on this object, found when started.
    eng::Ref<eng::Text> mText;
    /// The language-table id shown.
    int languageId = 0;

    /// Installs the language-table lookup (the table does so when it comes into being).
    static void SetTextSource(TextSource source);
    /// The text of an id through the installed lookup; nothing while none is installed or the table is not
    /// loaded yet.
    static std::optional<std::string> GetLanguage(int languageId);

    /// Sets the text from the language table again (keeps it while the table has no texts yet).
    void RefreshText();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    void OnEvent(int eventId, VeyEventParam* param);

    eng::Connection languageChanged_;
};
