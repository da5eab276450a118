#include "tests/support/local_server.h"

#include <gtest/gtest.h>
#include <netinet/in.h>
#include <unistd.h>

namespace test {
namespace {

bool is_whole(const std::string& request) {
  const std::string length_header = "Content-Length: ";
  const std::size_t head_end = request.find("\r\n\r\n");
  if (head_end == request.npos) return false;
  const std::size_t length = request.find(length_header);
  return length > head_end ||
         request.size() >= head_end + 4 + std::stoul(request.substr(length + length_header.size(), 20));
}

std::string read_request(int connection) {
  std::string request;
  char piece[4096];
  for (ssize_t count; !is_whole(request) && (count = read(connection, piece, sizeof piece)) > 0;)
    request.append(piece, count);
  return request;
}

}  // namespace

LocalServer::LocalServer(std::vector<std::string> replies) : listener_(socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  auto* generic = reinterpret_cast<sockaddr*>(&address);
  socklen_t size = sizeof address;
  EXPECT_TRUE(bind(listener_, generic, size) == 0 && listen(listener_, 1) == 0 &&
              getsockname(listener_, generic, &size) == 0);
  port_ = ntohs(address.sin_port);

  thread_ = std::thread([this, replies = std::move(replies)] {
    for (const std::string& reply : replies) {
      const int connection = accept(listener_, nullptr, nullptr);
      if (connection < 0) break;
      requests_.push_back(read_request(connection));
      send(connection, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(connection);
    }
  });
}

std::vector<std::string> LocalServer::finish() {
  if (thread_.joinable()) {
    shutdown(listener_, SHUT_RDWR);
    thread_.join();
    close(listener_);
  }
  return requests_;
}

std::string http_reply(int status, const std::string& body, const std::string& headers) {
  return "HTTP/1.1 " + std::to_string(status) +
         " Status\r\nConnection: close\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers + "\r\n" +
         body;
}

}  // namespace test
