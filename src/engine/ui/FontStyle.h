#pragma once

namespace eng {

/// Weight of a text.
enum class FontStyle { Normal, Bold };

}  // namespace eng
