#pragma once
#include <cstdint>
#include <string>

#include "data/backend/NetData.h"

/// Server information: service state, the rank-service and match-server addresses, newest app versions.
class NetServerInfo : public NetData {
public:
    std::string id;
    std::string server_status;    ///< "ok" when the service is up
    std::string rank_server;      ///< base address of the rank service
    std::string match_server;     ///< address of the match server
    std::string ios_version;      ///< newest app version on iOS, "major.minor"
    std::string android_version;  ///< newest app version on Android, "major.minor"

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("id", r.id);
        v("server_status", r.server_status);
        v("rank_server", r.rank_server);
        v("match_server", r.match_server);
        v("ios_version", r.ios_version);
        v("android_version", r.android_version);
    }
};
