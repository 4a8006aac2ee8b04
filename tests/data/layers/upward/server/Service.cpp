// The stand-in stands on the data layer.
#include "server/Service.h"

#include "data/backend/Net.h"
#include "screens/start/Starter.h"
