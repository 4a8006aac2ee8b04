/*
 * Pairs an event id with a shared parameter, null when the event carries no data.
 */
#pragma once
#include <memory>

#include "framework/core/VeyEventParam.h"

/// One queued event.
struct VeyEvent {
    int eventId = 0;
    std::shared_ptr<VeyEventParam> param;
};
