#pragma once
#include <optional>
#include <string>

#include "engine/core/Task.h"
#include "framework/core/VeySingleton.h"

/// Fetches a text by a plain GET (used by a developer test scene).
class DataRequester : public VeySingleton<DataRequester> {
public:
    /// The reply body of a successful exchange (empty text for an empty body), or nothing on any failure.
    eng::Task<std::optional<std::string>> RequestData(std::string url);
};
