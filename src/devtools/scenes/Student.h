#pragma once
#include <string>
#include <vector>

#include <msgpack.hpp>

/// One grade of the MessagePack test's record: written as [type, score].
struct Grade {
    int type = 0;
    int score = 0;
    MSGPACK_DEFINE(type, score);
};

/// The MessagePack test's record: written as [id, name, grades].
struct Student {
    int id = 0;
    std::string name;
    std::vector<Grade> grades;
    MSGPACK_DEFINE(id, name, grades);
};
