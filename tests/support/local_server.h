#pragma once

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace test {

/// A server on 127.0.0.1 that reads one HTTP request from each connection, sends the next of its replies as it
/// is, and closes the connection.
class LocalServer {
 public:
  explicit LocalServer(std::vector<std::string> replies);
  ~LocalServer() { finish(); }

  std::uint16_t port() const { return port_; }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

  /// Stops listening, and gives the requests that were answered.
  std::vector<std::string> finish();

 private:
  int listener_;
  std::uint16_t port_;
  std::vector<std::string> requests_;
  std::thread thread_;
};

/// A whole HTTP reply. Each of the further `headers` ends in "\r\n".
std::string http_reply(int status, const std::string& body, const std::string& headers = {});

}  // namespace test
