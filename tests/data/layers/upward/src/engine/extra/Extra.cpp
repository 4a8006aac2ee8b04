// A module folder missing from the order.
#include "engine/core/Log.h"
