#pragma once
#include <string>

/// Base of the match messages: each one travels as the Base64 text of its compact UTF-8 JSON.
class ProtoBase64 {
public:
    virtual ~ProtoBase64() = default;

    /// The message's Base64 text, as carried in the envelope's proto_json_str.
    std::string to_json_str() const;
    /// The message's compact JSON text.
    virtual std::string ToJsonText() const = 0;
};
