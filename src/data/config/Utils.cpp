#include "data/config/Utils.h"

#include <set>
#include <utility>

#include "data/config/LanguageConfigTable.h"

std::string Utils::GetLanguage(int lanId) {
    return LanguageConfigTable::Inst()->GetLanguage(lanId);
}

void Utils::ReportBadText(int lanId, const std::string& text) {
    // A clock formats its text every frame: one line per faulty text is enough.
    static std::set<std::pair<int, std::string>> reported;
    if (!reported.emplace(lanId, text).second) return;
    eng::Log::Error("Language text {0} does not fit its values: {1}", lanId, text);
}
