#include "support/ScriptedWebSocketServer.h"

#include <boost/beast/core/flat_buffer.hpp>
#include <boost/beast/websocket.hpp>

ScriptedWebSocketServer::ScriptedWebSocketServer(Script script)
    : script_(std::move(script)), server_([this](boost::asio::ip::tcp::socket& socket) {
          Stream ws(socket);
          boost::system::error_code ec;
          ws.accept(ec);
          try {
              if (!ec) script_(ws);
          } catch (const std::exception&) {
              // The client went away in the middle of the script.
          }
          // The peer sees the end at once; the socket itself stays the server's until it goes.
          socket.shutdown(boost::asio::ip::tcp::socket::shutdown_both, ec);
      }) {}

std::string ScriptedWebSocketServer::Url(const std::string& path) const {
    return "ws://127.0.0.1:" + std::to_string(Port()) + path;
}

void ScriptedWebSocketServer::Echo(Stream& ws) {
    for (;;) {
        boost::beast::flat_buffer buffer;
        boost::system::error_code ec;
        ws.read(buffer, ec);
        if (ec) return;
        ws.binary(ws.got_binary());
        ws.write(buffer.data(), ec);
        if (ec) return;
    }
}
