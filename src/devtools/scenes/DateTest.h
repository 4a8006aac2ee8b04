/*
 * Declares a component with no state of its own, whose one override computes and logs a date at
 * start.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Task.h"
#include "engine/platform/SaveSetting.h"
#include "engine/ui/Text.h"

/// Test scene: logs 2021-04-30 plus two days.
class DateTest : public eng::Component {
protected:
    void Start() override;
};
