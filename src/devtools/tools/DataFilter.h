#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/config/Poem.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"

/// Developer tool: exports the poem table as CSV lines ordered by difficulty and length. Starting it only
/// writes a log line; the export is run by the tool scene's developer.
class DataFilter : public eng::Component {
public:
    /// One exported poem.
    struct FilterPoem {
        std::shared_ptr<const Poem> poem;
        int lengthScore = 0;  ///< sum of the single lines' lengths (UTF-16 units)
        std::string writeContent;
    };

    /// The text resource set on the scene object (not read).
    std::string poemData;
    /// Unused.
    std::vector<std::string> resultList;

    /// File the export appends to, in the developer tools' folder.
    static constexpr const char* kOutputFile = "new_poem.csv";

protected:
    void Start() override;

private:
    friend struct DataFilterAccess;  // the export's tests
    eng::Task<void> FilterData();
};
