#pragma once

/// What the matching countdown shows: its title by language id and the first number in seconds.
class UIReadyPanelData {
public:
    int lanId = 0;
    int time = 0;
};
