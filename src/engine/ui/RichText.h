#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Color.h"

namespace eng {

/// A piece of text with one colour: the tag's colour, or none for the text's own colour.
struct RichSpan {
    std::string text;
    std::optional<Color> color;
};

/// Rich-text colour tags: "<color=#RRGGBB>" or "<color=#RRGGBBAA>" ... "</color>", nestable (a closing
/// tag ends the innermost open one). A tag that is not well formed, and a closing tag with nothing open,
/// are plain text; a tag left open colours the text to the end.
class RichText {
public:
    /// The spans of a text, in order; adjacent text of the same colour is one span.
    static std::vector<RichSpan> Parse(std::string_view text);
    /// The text without its tags (what the player reads).
    static std::string Strip(std::string_view text);
};

}  // namespace eng
