// The game layer uses everything below it.
#include "engine/render/Ok.h"

#include "data/backend/Net.h"
#include "framework/ui/Panel.h"
#include "support/Helper.h"
