#pragma once

/// Makes the developer tools' and test scenes' components known to scene files (once).
class DevComponentTypes {
public:
    static void RegisterAll();
};
