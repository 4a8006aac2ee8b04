/*
 * Turns a plain list of nicknames into CSV records of the form GUID,nickname. The constructor
 * fills in default paths, which a caller may replace before Generate runs. Generate reads the
 * whole list, splits it into lines and builds the output in memory before writing, so a failed
 * read leaves the output file untouched.
 */
#include "devtools/tools/RobotDataGenerator.h"

#include <fstream>
#include <sstream>
#include <vector>

#include "devtools/DevToolSettings.h"
#include "engine/core/AtomicFile.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/platform/Guid.h"

RobotDataGenerator::RobotDataGenerator() {
    input_file = (eng::Resources::AssetRoot() / "Dev" / "nickname_en.txt").string();
    output_file = (DevToolSettings::Load().OutputDir() / "nickname_en.csv").string();
}

bool RobotDataGenerator::Generate() {
    std::string error;
    auto text = eng::AtomicFile::Read(input_file, error);
    if (!text) {
        eng::Log::Error("Nickname list {0} cannot be read: {1}", input_file,
                        error.empty() ? "missing" : error);
        return false;
    }
    // A UTF-8 byte-order mark (as some editors write) is not part of the first nickname.
    size_t start = text->compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
    // Lines end at LF, CR LF or CR; a final line break does not start another line.
    std::vector<std::string> lines;
    std::string current;
    // Tells an unfinished last line from a list that ended in a break: "Ann\nBob" and "Ann\nBob\n"
    // both give two lines, while "Ann\n\nBob" gives three, the empty one included.
    bool pending = false;
    for (size_t i = start; i < text->size(); ++i) {
        char c = (*text)[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(current));
            current.clear();
            pending = false;
            if (c == '\r' && i + 1 < text->size() && (*text)[i + 1] == '\n') ++i;
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(std::move(current));
    std::string out;
    for (const auto& line : lines) out += eng::Guid::NewText() + "," + line + "\n";
    if (!eng::AtomicFile::Write(output_file, out, error)) {
        eng::Log::Error("Robot records {0} cannot be written: {1}", output_file, error);
        return false;
    }
    return true;
}
