#pragma once
#include <memory>
#include <optional>

#include "data/backend/GameNet.h"
#include "data/backend/ServerUrls.h"
#include "server/PoemServer.h"

/// The stand-in services on an ephemeral loopback port; the game's REST client talks to them while this
/// lives, and every client setting a test may change is put back afterwards.
class StandIn {
public:
    StandIn() : StandIn(poemserver::ServerOptions{}) {}
    explicit StandIn(const poemserver::ServerOptions& options)
        : server(std::make_unique<poemserver::PoemServer>(options)) {
        server->Start();
        GameNet::SetBaseAddressOverride(server->BaseUrl());
    }
    ~StandIn() {
        server.reset();
        GameNet::SetBaseAddressOverride(std::nullopt);
        GameNet::SetUidSource(nullptr);
        GameNet::SetLangSource(nullptr);
        ServerUrls::Rank.clear();
    }
    StandIn(const StandIn&) = delete;
    StandIn& operator=(const StandIn&) = delete;

    std::unique_ptr<poemserver::PoemServer> server;
};
