/*
 * Makes a version 4 GUID from 16 random bytes, unless a source set beforehand supplies the text
 * instead.
 */
#include "engine/platform/Guid.h"

#include <openssl/rand.h>

#include <stdexcept>
#include <utility>

#include "engine/crypto/Hex.h"

namespace eng {

namespace {
std::function<std::string()>& Source() {
    static std::function<std::string()> source;
    return source;
}
}  // namespace

void Guid::SetSource(std::function<std::string()> source) {
    Source() = std::move(source);
}

std::string Guid::NewText() {
    if (Source()) return Source()();
    unsigned char raw[16];
    if (RAND_bytes(raw, sizeof raw) != 1) throw std::runtime_error("the system random generator failed");
    // Keeps the low four bits and fixes the high four: 0xab becomes 0x4b, so the thirteenth hex
    // digit is 4.
    raw[6] = static_cast<unsigned char>((raw[6] & 0x0f) | 0x40);  // version 4
    raw[8] = static_cast<unsigned char>((raw[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return Hex::Encode(raw);
}

}  // namespace eng
