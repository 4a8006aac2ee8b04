/*
 * Fills a PoemConfig buffer with random poems and keeps it on disk under a folder named by the
 * poem count, so a later run with the same count reuses the file.
 */
#pragma once
// A synthetic poem table for benchmarks: eight five-character half-lines per poem.
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "schemas/PoemConfig_generated.h"

/// Writes (once) "<tmp>/poem_bench_<n>/ConfigBytes/PoemConfig.bytes" and returns its asset folder.
inline std::filesystem::path SyntheticPoemDir(int poems) {
    auto dir = std::filesystem::temp_directory_path() / ("poem_bench_" + std::to_string(poems));
    auto file = dir / "ConfigBytes" / "PoemConfig.bytes";
    // The file's presence is the whole test. After a change to the generator below, delete the
    // folder, or the old table is served again.
    if (std::filesystem::exists(file)) return dir;
    std::filesystem::create_directories(file.parent_path());
    // Eight five-character half-lines per poem, drawn from a pool of common characters.
    const std::vector<std::string> pool = {"山", "水", "风", "月", "花", "春", "秋", "云", "江", "人",
                                           "天", "日", "夜", "雨", "归", "客", "长", "明", "春", "寒"};
    // The fixed seed makes the poems repeatable for a given count.
    std::mt19937 rng(7);
    flatbuffers::FlatBufferBuilder b(64u << 20);
    std::vector<flatbuffers::Offset<SinglePoemConfigData>> rows;
    rows.reserve(static_cast<size_t>(poems));
    for (int id = 1; id <= poems; ++id) {
        std::string content;
        for (int half = 0; half < 8; ++half) {
            for (int c = 0; c < 5; ++c) content += pool[rng() % pool.size()];
            content += half % 2 == 0 ? "，" : "。";
        }
        // 40 is eight half-lines of five characters, marks not counted, and agrees with the
        // lengths text at the end.
        rows.push_back(CreateSinglePoemConfigDataDirect(b, id, static_cast<int>(rng() % 100) + 1, 40,
                                                        ("无题" + std::to_string(id)).c_str(), "佚名",
                                                        content.c_str(), "5|5|5|5|5|5|5|5"));
    }
    b.Finish(CreatePoemConfig(b, b.CreateVector(rows)));
    // The stream is a temporary, so it is closed at the end of this statement, before the caller
    // can open the file.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(b.GetBufferPointer()),
               static_cast<std::streamsize>(b.GetSize()));
    return dir;
}
