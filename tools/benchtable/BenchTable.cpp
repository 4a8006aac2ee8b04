// benchtable RESULT.json...: prints one table of the benchmark programs' JSON results (the files written by
// --benchmark_out). A counter X with a companion X_baseline gives a row with the figure, its baseline from
// the same run and their ratio; a benchmark without such a pair gives one row with its time per iteration.
// A file that cannot be read or parsed is reported and skipped; the exit status is then 1.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace {

struct Row {
    std::string program, benchmark, figure, value, baseline, ratio;
};

std::string Number(double v) {
    char text[64];
    double a = v < 0 ? -v : v;
    if (a != 0 && (a >= 1e7 || a < 1e-3))
        std::snprintf(text, sizeof text, "%.3g", v);
    else if (a >= 1000)
        std::snprintf(text, sizeof text, "%.0f", v);
    else
        std::snprintf(text, sizeof text, "%.4g", v);
    return text;
}

constexpr const char* kBaselineSuffix = "_baseline";

// The rows of one program's results.
void AddRows(const std::string& program, const nlohmann::json& results, std::vector<Row>& rows) {
    const auto& benchmarks = results.at("benchmarks");
    // With repetitions, only the medians are shown.
    bool aggregates = false;
    for (const auto& b : benchmarks) aggregates = aggregates || b.value("run_type", "") == "aggregate";
    for (const auto& b : benchmarks) {
        if (aggregates && b.value("aggregate_name", "") != "median") continue;
        std::string name = b.value("run_name", b.value("name", "?"));
        if (b.value("error_occurred", false)) {
            rows.push_back({program, name, "error", b.value("error_message", "?"), "-", "-"});
            continue;
        }
        bool paired = false;
        std::string suffix = kBaselineSuffix;
        for (const auto& [key, value] : b.items()) {
            if (!value.is_number() || key.size() <= suffix.size()) continue;
            if (key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
            std::string figure = key.substr(0, key.size() - suffix.size());
            if (!b.contains(figure) || !b[figure].is_number()) continue;
            double v = b[figure].get<double>(), base = value.get<double>();
            rows.push_back(
                {program, name, figure, Number(v), Number(base), base != 0 ? Number(v / base) : "-"});
            paired = true;
        }
        if (!paired) {
            std::string unit = b.value("time_unit", "ns");
            rows.push_back({program, name, unit + "/iteration", Number(b.value("real_time", 0.0)), "-", "-"});
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<Row> rows;
    int status = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path path = argv[i];
        std::ifstream in(path);
        auto results = nlohmann::json::parse(in, nullptr, false);
        if (!in.good() && !in.eof()) results = nlohmann::json::value_t::discarded;
        if (results.is_discarded() || !results.is_object() || !results.contains("benchmarks") ||
            !results["benchmarks"].is_array()) {
            std::fprintf(stderr, "benchtable: %s is not a benchmark result file\n", path.string().c_str());
            status = 1;
            continue;
        }
        try {
            AddRows(path.stem().string(), results, rows);
        } catch (const nlohmann::json::exception& e) {
            std::fprintf(stderr, "benchtable: %s: %s\n", path.string().c_str(), e.what());
            status = 1;
        }
    }
    Row head{"program", "benchmark", "figure", "value", "baseline", "ratio"};
    size_t w[6] = {};
    auto widen = [&](const Row& r) {
        const std::string* cells[6] = {&r.program, &r.benchmark, &r.figure, &r.value, &r.baseline, &r.ratio};
        for (int c = 0; c < 6; ++c) w[c] = std::max(w[c], cells[c]->size());
    };
    widen(head);
    for (const auto& r : rows) widen(r);
    auto print = [&](const Row& r) {
        std::printf("%-*s  %-*s  %-*s  %*s  %*s  %*s\n", int(w[0]), r.program.c_str(), int(w[1]),
                    r.benchmark.c_str(), int(w[2]), r.figure.c_str(), int(w[3]), r.value.c_str(), int(w[4]),
                    r.baseline.c_str(), int(w[5]), r.ratio.c_str());
    };
    print(head);
    for (const auto& r : rows) print(r);
    return status;
}
