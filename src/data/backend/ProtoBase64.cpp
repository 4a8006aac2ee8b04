/*
 * Encodes the JSON text that the derived message supplies through ToJsonText.
 */
#include "data/backend/ProtoBase64.h"

#include "engine/crypto/Base64.h"

std::string ProtoBase64::to_json_str() const {
    return eng::Base64::Encode(ToJsonText());
}
