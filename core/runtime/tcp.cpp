#include "core/runtime/tcp.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/runtime/handle.h"
#include "core/runtime/timer.h"

namespace tvc {
namespace {

/// One time limit for a series of waits.
class Deadline {
 public:
  explicit Deadline(int timeout_ms) : timeout_ms_(timeout_ms) {}

  bool wait_for(int socket, short events) const {
    pollfd wanted{.fd = socket, .events = events};
    int ready = 0;
    do {
      const std::int64_t left = timeout_ms_ - static_cast<std::int64_t>(timer_.getMicroseconds() / 1000);
      ready = poll(&wanted, 1, static_cast<int>(std::max<std::int64_t>(left, 0)));
    } while (ready < 0 && errno == EINTR);
    return ready > 0;
  }

 private:
  const int timeout_ms_;
  const Timer timer_;
};

bool may_retry() { return errno == EAGAIN || errno == EINTR; }

bool finish_connecting(int socket, int timeout_ms) {
  int error = 0;
  socklen_t size = sizeof error;
  return Deadline(timeout_ms).wait_for(socket, POLLOUT) &&
         getsockopt(socket, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0;
}

}  // namespace

TcpClient::Status TcpClient::connect(const std::string& host, std::uint16_t port, int timeout_ms) {
  close();
  const addrinfo wanted{.ai_family = AF_INET, .ai_socktype = SOCK_STREAM};
  addrinfo* found = nullptr;
  if (host.empty() || getaddrinfo(host.c_str(), std::to_string(port).c_str(), &wanted, &found) != 0)
    return Status::kUnknownHost;
  const std::unique_ptr<addrinfo, ReleaseWith<freeaddrinfo>> address(found);

  socket_ = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (socket_ < 0) return Status::kNoSocket;
  if (::connect(socket_, address->ai_addr, address->ai_addrlen) == 0 ||
      (errno == EINPROGRESS && finish_connecting(socket_, timeout_ms))) {
    return Status::kConnected;
  }
  close();
  return Status::kNoConnection;
}

void TcpClient::close() {
  if (is_connected()) ::close(std::exchange(socket_, -1));
}

bool TcpClient::send(std::string_view data, int timeout_ms) {
  if (!is_connected()) return false;
  const Deadline deadline(timeout_ms);
  while (!data.empty() && deadline.wait_for(socket_, POLLOUT)) {
    const ssize_t count = ::send(socket_, data.data(), data.size(), MSG_NOSIGNAL);
    if (count < 0 && !may_retry()) break;
    if (count > 0) data.remove_prefix(count);
  }
  return data.empty();
}

std::string TcpClient::receive(std::size_t max_size, int timeout_ms,
                               const std::function<bool(std::string_view)>& is_complete) {
  std::string received;
  const Deadline deadline(timeout_ms);
  while (is_connected() && received.size() < max_size && deadline.wait_for(socket_, POLLIN)) {
    char piece[4096];
    const ssize_t count = recv(socket_, piece, std::min(sizeof piece, max_size - received.size()), 0);
    if (count < 0 && may_retry()) continue;
    if (count <= 0) break;
    received.append(piece, count);
    if (is_complete && is_complete(received)) break;
  }
  return received;
}

}  // namespace tvc
