/*
 * Passes the calls on to the engine's UTF-8 code, giving the JSON reader and writer one shared
 * decoder.
 */
#include "data/backend/ProtoText.h"

#include "engine/core/Utf8.h"

char32_t ProtoText::Next(std::string_view s, size_t& pos) {
    return eng::Utf8::Next(s, pos);
}

void ProtoText::Append(std::string& out, char32_t cp) {
    eng::Utf8::Append(out, cp);
}

std::string ProtoText::ToValidUtf8(std::string_view bytes) {
    return eng::Utf8::ToValid(bytes);
}
