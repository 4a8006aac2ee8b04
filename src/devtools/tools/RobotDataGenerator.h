#pragma once
#include <string>

#include "engine/core/Component.h"

/// Developer tool: pairs every line of a nickname list with a new GUID into a CSV of robot players.
class RobotDataGenerator : public eng::Component {
public:
    /// Nickname list, one per line (default: the developer's English list shipped with the tools).
    std::string input_file;
    /// CSV written (default: "nickname_en.csv" in the developer tools' folder).
    std::string output_file;

    RobotDataGenerator();

    /// Reads the list and writes the CSV; false (with the reason logged) when either file fails.
    bool Generate();

protected:
    void Start() override { Generate(); }
};
