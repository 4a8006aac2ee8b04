/*
 * Wraps a match message for sending and unwraps a received one. On the way out the message becomes
 * Base64 text inside the envelope's own JSON; on the way in FromJsonBytes reads the envelope, and
 * DeserializeProto then gets the message text from MessageBytes.
 */
#include "data/backend/ProtoData.h"

#include "data/backend/ProtoJsonWriter.h"
#include "engine/crypto/Base64.h"

ProtoData::ProtoData(int32_t protoId, const ProtoBase64& proto)
    : proto_id(protoId), proto_json_str(proto.to_json_str()) {}

std::vector<std::uint8_t> ProtoData::to_json_bytes() const {
    const std::string text = ProtoJsonWriter::Write(*this);
    return std::vector<std::uint8_t>(text.begin(), text.end());
}

ProtoData ProtoData::FromJsonBytes(std::span<const std::uint8_t> bytes) {
    // Views the same bytes as characters without copying them.
    return FromJsonBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

ProtoData ProtoData::FromJsonBytes(std::string_view bytes) {
    nlohmann::json json = ProtoJsonReader::Parse(bytes);
    // Valid JSON such as null or [1] parses but is no envelope, so it is rejected before any field
    // is read.
    if (!json.is_object()) throw ProtoFormatError("no envelope: the payload is " + json.dump());
    ProtoData envelope;
    ProtoJsonReader::Read(json, envelope, "envelope");
    return envelope;
}

std::string ProtoData::MessageBytes() const {
    // Absent text is reported apart from text that does not decode.
    if (!proto_json_str) throw ProtoFormatError("the envelope carries no message");
    auto bytes = eng::Base64::Decode(*proto_json_str);
    if (!bytes) throw ProtoFormatError("proto_json_str is not Base64");
    return std::string(bytes->begin(), bytes->end());
}
