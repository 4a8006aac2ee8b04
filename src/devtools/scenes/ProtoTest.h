#pragma once
#include <optional>

#include "data/backend/ProtoData.h"
#include "engine/core/Component.h"

/// Test scene: builds one match-message envelope (a start-match request), neither sent nor logged.
class ProtoTest : public eng::Component {
public:
    /// The envelope built at start.
    std::optional<ProtoData> built;

protected:
    void Start() override;
};
