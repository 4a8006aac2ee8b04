#pragma once

/// Base of the plain records the game exchanges with the back end and the rank service.
class NetData {};
