#pragma once
#include <stdexcept>
#include <string>

namespace eng {

/// A layout that cannot be loaded or copied: names the file and the place inside it.
class LayoutError : public std::runtime_error {
public:
    LayoutError(std::string file, std::string path, const std::string& message)
        : std::runtime_error(file + ": " + (path.empty() ? std::string() : path + ": ") + message),
          file_(std::move(file)),
          path_(std::move(path)),
          message_(message) {}
    /// The layout's address (or "<copy of X>" for copies).
    const std::string& File() const { return file_; }
    /// Object path inside the layout, with the component and field when known.
    const std::string& Path() const { return path_; }
    const std::string& Message() const { return message_; }

private:
    std::string file_;
    std::string path_;
    std::string message_;
};

}  // namespace eng
