// The renderer uses the UI and the modules below it.
#include "engine/render/Ok.h"

#include <SDL.h>

#include "engine/assets/Assets.h"
#include "engine/ui/Text.h"
