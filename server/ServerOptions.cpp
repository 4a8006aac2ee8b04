/*
 * Turns the command-line arguments into a ServerOptions, starting from the struct's defaults and
 * overwriting a field for each option found. Parsing stops at the first bad argument, so the
 * caller gets either a complete set of options or nothing plus a text to print.
 */
#include "server/ServerOptions.h"

#include <charconv>

#include <boost/asio/ip/address.hpp>

namespace poemserver {

std::string ServerOptions::Usage() {
    return "usage: poemserver [--port N (0: any free port)] [--db PATH (default :memory:)] [--host "
           "127.0.0.1] [--content DIR (built tables of the match server)] [--assets-dir DIR (remote "
           "assets to serve)] [--max-connections N (default: the open-file limit less 32)]";
}

// args must not include the program name, since it would be refused as an unknown argument. A
// repeated option keeps its last value, and error is left untouched on success.
std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions options;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Advances i onto the value, so the loop's own step then moves past it. The next argument
        // is taken whatever it looks like: "--db --port" makes "--port" the path.
        auto value = [&]() -> const std::string* {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value\n" + Usage();
                return nullptr;
            }
            return &args[++i];
        };
        if (arg == "--port") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            unsigned port = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), port);
            // The end check refuses trailing text: "80x" parses as 80 but stops at the x. 70000
            // fits an unsigned, so the range is checked before the narrowing cast below.
            if (ec != std::errc() || end != v->data() + v->size() || port > 65535) {
                error = "bad port: " + *v;
                return std::nullopt;
            }
            options.port = static_cast<unsigned short>(port);
        } else if (arg == "--db") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            if (v->empty()) {
                error = "--db needs a path";
                return std::nullopt;
            }
            options.dbPath = *v;
        } else if (arg == "--max-connections") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            size_t n = 0;
            auto [end, ec] = std::from_chars(v->data(), v->data() + v->size(), n);
            // 0 is refused because in maxConnections it means the limit derived from open files.
            if (ec != std::errc() || end != v->data() + v->size() || n == 0) {
                error = "bad connection limit: " + *v;
                return std::nullopt;
            }
            options.maxConnections = n;
        } else if (arg == "--host") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            boost::system::error_code ec;
            // Accepts numeric IPv4 or IPv6 addresses only, with no name lookup, so "localhost" is
            // refused.
            boost::asio::ip::make_address(*v, ec);
            if (ec) {
                error = "bad host address: " + *v;
                return std::nullopt;
            }
            options.host = *v;
        } else if (arg == "--content") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.contentDir = *v;
        } else if (arg == "--assets-dir") {
            const std::string* v = value();
            if (!v) return std::nullopt;
            options.assetsDir = *v;
        } else if (arg == "--help" || arg == "-h") {
            // Help also returns nothing, so callers see it the same way as a bad argument, with
            // the usage as its text.
            error = Usage();
            return std::nullopt;
        } else {
            error = "unknown argument: " + arg + "\n" + Usage();
            return std::nullopt;
        }
    }
    return options;
}

}  // namespace poemserver
