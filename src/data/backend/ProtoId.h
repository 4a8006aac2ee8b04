#pragma once
#include <cstdint>

/// Ids of the match-server messages: 1001-1002 client to server, 2001-2004 server to client.
class ProtoId {
public:
    static constexpr int32_t PROTO_CGSTARTMATCH = 1001;
    static constexpr int32_t PROTO_CGMATCHGAMEOPT = 1002;
    static constexpr int32_t PROTO_GCSTARTMATCH = 2001;
    static constexpr int32_t PROTO_GCSTARTGAME = 2002;
    static constexpr int32_t PROTO_GCUPDATEGAME = 2003;
    static constexpr int32_t PROTO_GCENDGAME = 2004;
};
