#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Json.h"

namespace eng {

/// The compact form layout and scene files are kept in, so a person can read and edit them:
///
///     {
///       "root": {"name": "Panel", "components": [
///         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1]},
///         {"type": "Image", "color": "#1E140C99"}
///       ], "children": [
///         {"name": "Label", "components": [{"type": "Text", "text": "确定"}]}
///       ]},
///       "names": [{"name": "R_Label_Text", "path": "Label"}]
///     }
///
/// Values that fit stay on one line (vectors, colours, rectangles, short components and objects); a value
/// equal to what a new component starts with is left out, as are "active": true, empty lists and a
/// RectTransform entry with nothing set. The components of an entry that includes another layout
/// ("layout") set values over that layout's, so they stay as written. The loader reads this form and the long
/// one alike.
class LayoutFormat {
public:
    /// Lines are kept within this many columns where a value allows it (a CJK character counts two).
    static constexpr int kWidth = 110;

    /// Whether a parsed JSON file is a layout (an object with a "root" object).
    static bool IsLayout(const Json& doc);
    /// The layout files (JSON with a "root" object) under a folder, sorted.
    static std::vector<std::filesystem::path> LayoutFiles(const std::filesystem::path& folder);
    /// The layout with every value a new component already has left out. Needs a current engine (the
    /// fields are tried on scratch objects). Throws LayoutError on an unknown component type or field.
    static Json Compact(const Json& doc, std::string_view file);
    /// The text of any JSON value in the compact layout style, ending in a line break.
    static std::string Print(const Json& value);
    /// A layout file's text in the compact form (Compact, then Print). Throws LayoutError when the text
    /// is not JSON or not a layout.
    static std::string Format(std::string_view text, std::string_view file);
};

}  // namespace eng
