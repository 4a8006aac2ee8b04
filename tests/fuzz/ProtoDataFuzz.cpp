// libFuzzer target: every input is a WebSocket payload read as a match message envelope, and the message
// it carries as each of the match messages. Reading must end in a message or a ProtoFormatError, and an
// envelope that reads must write back to one that reads the same.
#include <cstdint>
#include <span>

#include "data/backend/CGMatchGameOpt.h"
#include "data/backend/CGStartMatch.h"
#include "data/backend/GCEndGame.h"
#include "data/backend/GCStartGame.h"
#include "data/backend/GCStartMatch.h"
#include "data/backend/GCUpdateGame.h"
#include "data/backend/ProtoData.h"
#include "engine/core/Log.h"

namespace {

template <class Message>
void Read(const ProtoData& envelope) {
    try {
        (void)envelope.DeserializeProto<Message>();
    } catch (const ProtoFormatError&) {
        // A clean refusal.
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = [] {
        eng::Log::SetEnabled(false);
        return true;
    }();
    (void)ready;
    ProtoData envelope;
    try {
        envelope = ProtoData::FromJsonBytes(std::span<const uint8_t>(data, size));
    } catch (const ProtoFormatError&) {
        return 0;
    }
    const auto written = envelope.to_json_bytes();
    const ProtoData again = ProtoData::FromJsonBytes(std::span<const uint8_t>(written));
    if (again.proto_id != envelope.proto_id || again.proto_json_str != envelope.proto_json_str)
        __builtin_trap();

    Read<CGStartMatch>(envelope);
    Read<CGMatchGameOpt>(envelope);
    Read<GCStartMatch>(envelope);
    Read<GCStartGame>(envelope);
    Read<GCUpdateGame>(envelope);
    Read<GCEndGame>(envelope);
    return 0;
}
