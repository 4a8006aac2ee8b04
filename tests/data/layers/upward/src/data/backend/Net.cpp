// The REST client reaching up into the mode controllers.
#include "data/backend/Net.h"

#include "game/BaseGame.h"
#include "schemas/PoemConfig_generated.h"
// #include "screens/Commented.h"
