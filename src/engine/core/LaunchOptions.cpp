/*
 * Turns the words of a command line into a LaunchOptions and derives from it the render device and
 * the number of frames to run. Parse walks the words once from left to right and gives up at the
 * first bad one, leaving the reason in error. A repeated option overwrites its earlier value. The
 * two queries read only the stored fields and the flag passed in, so their order does not matter.
 */
#include "engine/core/LaunchOptions.h"

#include <charconv>

namespace eng {
namespace {
// Succeeds only when the whole string is one number: from_chars stops at the first foreign
// character, so "12x" leaves p short of the end and fails, as do "" and numbers too big for a
// long.
bool ParseLong(const std::string& s, long& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

std::optional<LaunchOptions> LaunchOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    LaunchOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Captures i by reference, so taking a value also moves the loop past it. The next word is
        // taken as it stands, dashes included: "--scene --headless" sets the scene to
        // "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--quit-after") {
            if (!value(v)) return std::nullopt;
            if (!ParseLong(v, o.quitAfterFrames) || o.quitAfterFrames < 0) {
                error = "--quit-after wants a frame count, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--platform") {
            if (!value(v)) return std::nullopt;
            auto p = Platform::Parse(v);
            if (!p) {
                error = "unknown platform '" + v + "' (android, ios, editor, editor-mac, other)";
                return std::nullopt;
            }
            o.platform = *p;
        } else if (a == "--assets") {
            if (!value(o.assetDir)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) return std::nullopt;
            if (o.dataDir.empty()) {
                error = "--data-dir wants a folder";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshotPath)) return std::nullopt;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            auto x = v.find('x');
            long w = 0, h = 0;
            // "540x960" splits at index 3 into 540 and 960. The npos test must come first, since x
            // + 1 would wrap to 0. A second x stays in the height part and fails there. The upper
            // bound also keeps the casts to int lossless.
            if (x == std::string::npos || !ParseLong(v.substr(0, x), w) || !ParseLong(v.substr(x + 1), h) ||
                w <= 0 || h <= 0 || w > 16384 || h > 16384) {
                error = "--window wants WIDTHxHEIGHT, got '" + v + "'";
                return std::nullopt;
            }
            o.windowWidth = static_cast<int>(w);
            o.windowHeight = static_cast<int>(h);
        } else if (a == "--scene") {
            if (!value(o.scene)) return std::nullopt;
            if (o.scene.empty()) {
                error = "--scene wants a scene name (--list-scenes names them)";
                return std::nullopt;
            }
        } else if (a == "--list-scenes") {
            o.listScenes = true;
        } else if (a == "--help" || a == "-h") {
            // Help leaves by the same way as a bad argument: no options, and the usage text in
            // error.
            error = Usage();
            return std::nullopt;
        } else {
            error = "unknown option '" + a + "'\n" + Usage();
            return std::nullopt;
        }
    }
    return o;
}

std::string LaunchOptions::RenderDeviceName(bool displayAvailable) const {
    if (!screenshotPath.empty()) return "offscreen";
    if (headless) return "null";
    return displayAvailable ? "window" : "offscreen";
}

long LaunchOptions::FramesToRun(bool window) const {
    // "--quit-after 0" equals the default, so without a window it still gives 60 frames.
    if (quitAfterFrames > 0) return quitAfterFrames;
    return window ? 0 : kDefaultOffscreenFrames;
}

std::string LaunchOptions::Usage() {
    return "usage: poemquiz [--headless] [--quit-after N] [--platform android|ios|editor|editor-mac|other]\n"
           "                [--assets DIR] [--data-dir DIR] [--screenshot PATH] [--window WxH]\n"
           "                [--scene NAME] [--list-scenes]";
}

}  // namespace eng
