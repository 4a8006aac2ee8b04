#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "data/backend/ProtoBase64.h"
#include "data/backend/ProtoJsonWriter.h"

/// The server's reply to a match request; its code is only logged.
struct GCStartMatch : ProtoBase64 {
    int32_t code = 0;  ///< only logged; no value means anything to the client

    /// Visits every field with its JSON key, in declaration order.
    template <class Self, class V>
    static void Fields(Self& self, V& v) {
        v("code", self.code);
    }

    std::string ToJsonText() const override { return ProtoJsonWriter::Write(*this); }
};
