#pragma once
#include <string>

#include "data/backend/NetData.h"

/// Reply of the record PUTs.
class NetPutResult : public NetData {
public:
    std::string code;  ///< "ok" when stored

    /// The code is exactly "ok".
    bool IsOk() const { return code == "ok"; }

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("code", r.code);
    }
};
