#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/backend/ProtoBase64.h"
#include "data/backend/ProtoFormatError.h"
#include "data/backend/ProtoJsonReader.h"

/// The envelope of every match message: the message id and the message's Base64 JSON text. Its own JSON,
/// as UTF-8 bytes, is the payload of one binary WebSocket message.
class ProtoData {
public:
    int32_t proto_id = 0;                       ///< one of ProtoId
    std::optional<std::string> proto_json_str;  ///< Base64 of the message's UTF-8 JSON

    /// An empty envelope.
    ProtoData() = default;
    /// The envelope of one message under its ProtoId.
    ProtoData(int32_t protoId, const ProtoBase64& proto);

    /// The envelope's compact JSON as UTF-8 bytes, proto_id first.
    std::vector<std::uint8_t> to_json_bytes() const;
    /// Reads an envelope from a WebSocket payload; throws ProtoFormatError when it is not one.
    static ProtoData FromJsonBytes(std::span<const std::uint8_t> bytes);
    static ProtoData FromJsonBytes(std::string_view bytes);

    /// The message carried, read as a T; nothing when its JSON is the literal null. Throws ProtoFormatError
    /// when the text is not Base64, not JSON, or a value does not fit T.
    template <class T>
    std::optional<T> DeserializeProto() const {
        nlohmann::json json = ProtoJsonReader::Parse(MessageBytes());
        if (json.is_null()) return std::nullopt;
        T message;
        ProtoJsonReader::Read(json, message, "message");
        return message;
    }

    /// Visits every field with its JSON key, in declaration order.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("proto_id", self.proto_id);
        v("proto_json_str", self.proto_json_str);
    }

private:
    std::string MessageBytes() const;
};
