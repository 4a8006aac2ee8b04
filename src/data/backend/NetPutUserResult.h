#pragma once
#include <optional>
#include <string>

#include "data/backend/NetData.h"
#include "data/backend/NetItemsInfo.h"

/// Reply of the user PUT (registration): the code and the player's starting items.
class NetPutUserResult : public NetData {
public:
    std::string code;                   ///< "ok" when registered
    std::optional<NetItemsInfo> items;  ///< the player's items after registration

    /// The code is exactly "ok" and items with an id came along.
    bool IsOk() const { return code == "ok" && items && items->IsOk(); }

    /// Visits the fields in JSON key order (reading and writing).
    template <class Self, class V>
    static void Fields(Self& r, V& v) {
        v("code", r.code);
        v("items", r.items);
    }
};
