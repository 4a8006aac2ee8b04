/*
 * Forwards a language id lookup to the shared language table.
 */
#include "data/config/Utils.h"

#include "data/config/LanguageConfigTable.h"

std::string Utils::GetLanguage(int lanId) {
    return LanguageConfigTable::Inst()->GetLanguage(lanId);
}
