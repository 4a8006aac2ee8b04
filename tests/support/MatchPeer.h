#pragma once
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include "data/backend/ProtoData.h"

/// A plain WebSocket peer of the match server for tests: sends envelopes or raw frames and waits for
/// the next envelope with a time limit. Not the game's client: it says whatever a test makes it say.
class MatchPeer {
public:
    MatchPeer(unsigned short port, const std::string& path = "/match") : ws_(io_) {
        boost::asio::ip::tcp::resolver resolver(io_);
        boost::beast::get_lowest_layer(ws_).connect(resolver.resolve("127.0.0.1", std::to_string(port)));
        ws_.handshake("127.0.0.1:" + std::to_string(port), path);
        ws_.binary(true);
    }

    /// Sends one message in its envelope.
    void Send(int32_t protoId, const ProtoBase64& message) {
        SendBytes(ProtoData(protoId, message).to_json_bytes());
    }
    /// Sends raw bytes as one binary (or text) frame.
    void SendBytes(const std::vector<uint8_t>& bytes, bool binary = true) {
        // A server that has already cut the connection makes the write fail; Next() then reports it closed.
        boost::beast::error_code ec;
        ws_.binary(binary);
        ws_.write(boost::asio::buffer(bytes), ec);
        ws_.binary(true);
    }
    void SendText(const std::string& text, bool binary = true) {
        SendBytes(std::vector<uint8_t>(text.begin(), text.end()), binary);
    }

    /// The next envelope, or nothing when none came within the limit or the connection ended.
    std::optional<ProtoData> Next(double seconds = 5) {
        if (closed_) return std::nullopt;
        if (!reading_) {
            reading_ = true;
            done_ = false;
            ws_.async_read(buffer_, [this](boost::beast::error_code ec, size_t) {
                reading_ = false;
                done_ = true;
                result_ = ec;
            });
        }
        io_.restart();
        io_.run_for(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds)));
        if (!done_) return std::nullopt;  // the read stays pending for the next call
        done_ = false;
        if (result_) {
            closed_ = true;
            return std::nullopt;
        }
        auto data = buffer_.data();
        std::string text(static_cast<const char*>(data.data()), data.size());
        buffer_.consume(buffer_.size());
        return ProtoData::FromJsonBytes(std::string_view(text));
    }

    /// The next envelope with this id, skipping others; nothing when none came within the limit.
    std::optional<ProtoData> NextOf(int32_t protoId, double seconds = 5) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < deadline) {
            double left = std::chrono::duration<double>(deadline - std::chrono::steady_clock::now()).count();
            auto e = Next(left);
            if (!e) return std::nullopt;
            if (e->proto_id == protoId) return e;
        }
        return std::nullopt;
    }

    /// True once the server ended the connection (seen by a read).
    bool Closed(double seconds = 2) {
        while (!closed_ && Next(seconds)) {
        }
        return closed_;
    }
    void Close() {
        boost::beast::error_code ec;
        boost::beast::get_lowest_layer(ws_).socket().close(ec);
        closed_ = true;
    }

private:
    boost::asio::io_context io_;
    boost::beast::websocket::stream<boost::beast::tcp_stream> ws_;
    boost::beast::flat_buffer buffer_;
    bool reading_ = false;
    bool done_ = false;
    bool closed_ = false;
    boost::beast::error_code result_;
};
