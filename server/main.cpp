// The stand-in back end and rank service for local play and tests.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "server/PoemServer.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = poemserver::ServerOptions::Parse(args, error);
    if (!options) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    try {
        poemserver::PoemServer server(*options);
        unsigned short port = server.Bind();
        // The chosen port goes to stdout first, so a parent process can read it.
        std::printf("poemserver listening on http://%s:%u\n", options->host.c_str(), port);
        std::fflush(stdout);
        server.RunUntilSignal();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "poemserver: %s\n", e.what());
        return 1;
    }
    return 0;
}
