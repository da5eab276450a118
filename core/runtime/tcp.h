#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tvc {

/// An outgoing TCP connection over IPv4. Every wait is bounded and survives signals; nothing is logged.
class TcpClient {
 public:
  enum class Status { kConnected, kUnknownHost, kNoSocket, kNoConnection };

  TcpClient() = default;
  ~TcpClient() { close(); }
  TcpClient(const TcpClient&) = delete;
  TcpClient& operator=(const TcpClient&) = delete;

  /// Connects to the host's first address, closing any earlier connection.
  Status connect(const std::string& host, std::uint16_t port, int timeout_ms);
  bool is_connected() const { return socket_ >= 0; }
  void close();

  /// Whether all of `data` went out in time. A peer that has gone raises no signal.
  bool send(std::string_view data, int timeout_ms);

  /// Gathers what arrives until the peer closes, `max_size` bytes are in, the time is up or `is_complete`
  /// accepts what there is.
  std::string receive(std::size_t max_size, int timeout_ms,
                      const std::function<bool(std::string_view)>& is_complete = {});

 private:
  int socket_ = -1;
};

}  // namespace tvc
