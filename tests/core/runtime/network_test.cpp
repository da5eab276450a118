#include <gmock/gmock.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <thread>

#include "core/runtime/http.h"
#include "core/runtime/tcp.h"
#include "tests/support/local_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace tvc::utils {
namespace {

using test::http_reply;

class Download : public testing::Test {
  void SetUp() override { setenv("no_proxy", "127.0.0.1", 1); }
};

TEST_F(Download, ReplacesTheFileOnlyAfterAWholeGoodReply) {
  const test::TempDir dir;
  const test::LogCapture log;
  const std::string path = dir.write("file", "old");
  const std::string good = http_reply(200, "new text");
  test::LocalServer server(
      {http_reply(404, "gone"), good.substr(0, good.size() - 2), http_reply(302, "", "Location: /moved\r\n"), good});

  EXPECT_FALSE(curl_download_file(server.url().c_str(), path.c_str()));
  EXPECT_FALSE(curl_download_file(server.url().c_str(), path.c_str()));
  EXPECT_EQ(log.count("cURL download file - downloading file failed (http://127"), 2);
  EXPECT_EQ(test::read_file(path), "old");

  EXPECT_TRUE(curl_download_file(server.url().c_str(), path.c_str()));
  EXPECT_EQ(test::read_file(path), "new text");
  EXPECT_THAT(server.finish().back(), testing::ContainsRegex("GET /moved .*User-Agent: tvq-libcurl-agent/1.0"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
  EXPECT_EQ(log.count("cURL version: "), 1);
}

TEST_F(Download, FillsABufferAndReadsHeaders) {
  const test::LocalServer server({http_reply(200, "abcdef"),
                                  http_reply(200, "abc", "Last-Modified: Sun, 09 Sep 2001 01:46:40 GMT\r\n"),
                                  http_reply(200, "abc")});
  char buffer[4];
  std::size_t size = 0;
  EXPECT_TRUE(curl_get_data(server.url().c_str(), buffer, sizeof buffer, &size));
  EXPECT_STREQ(buffer, "abc");
  EXPECT_EQ(size, 6u);

  const std::optional<RemoteFile> file = curl_get_file_time_and_size(server.url().c_str());
  ASSERT_TRUE(file);
  EXPECT_EQ(file->time, 1e9);
  EXPECT_EQ(file->size, 3);
  EXPECT_FALSE(curl_get_file_time_and_size(server.url().c_str()));
}

TEST(Tcp, TalksToAServerAndGivesUpOnSilence) {
  constexpr int kLongMs = 10'000;
  test::LocalServer server({"0123456789"});
  TcpClient client;
  ASSERT_EQ(client.connect("127.0.0.1", server.port(), kLongMs), TcpClient::Status::kConnected);
  EXPECT_EQ(client.receive(100, 50), "");
  EXPECT_TRUE(client.send("GET\r\n\r\n", kLongMs));
  EXPECT_EQ(client.receive(4, kLongMs), "0123");
  EXPECT_EQ(client.receive(100, kLongMs), "456789");
  server.finish();
  EXPECT_EQ(client.connect("127.0.0.1", server.port(), kLongMs), TcpClient::Status::kNoConnection);
}

TEST(Tcp, SendsAllOfALongRequestOrFailsWithoutASignal) {
  constexpr int kLongMs = 10'000;
  // Far more than the socket buffers hold, so that one call to the system cannot take it.
  const std::string body(16 << 20, 'x');
  const std::string request = "POST / HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
  std::signal(SIGPIPE, SIG_DFL);  // A signal would end the test program.

  test::LocalServer reader({http_reply(200, "")});
  TcpClient client;
  ASSERT_EQ(client.connect("127.0.0.1", reader.port(), kLongMs), TcpClient::Status::kConnected);
  EXPECT_TRUE(client.send(request, kLongMs));
  client.receive(100, kLongMs);
  const std::vector<std::string> received = reader.finish();
  ASSERT_EQ(received.size(), 1);
  EXPECT_EQ(received[0].size(), request.size());

  // A peer that hangs up at once, having read nothing.
  const int listener = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{.sin_family = AF_INET, .sin_addr = {htonl(INADDR_LOOPBACK)}};
  socklen_t size = sizeof address;
  ASSERT_TRUE(bind(listener, reinterpret_cast<sockaddr*>(&address), size) == 0 && listen(listener, 1) == 0 &&
              getsockname(listener, reinterpret_cast<sockaddr*>(&address), &size) == 0);
  std::thread rude([listener] { close(accept(listener, nullptr, nullptr)); });
  TcpClient hung_up;
  ASSERT_EQ(hung_up.connect("127.0.0.1", ntohs(address.sin_port), kLongMs), TcpClient::Status::kConnected);
  rude.join();
  EXPECT_FALSE(hung_up.send(request, kLongMs));
  close(listener);
}

}  // namespace
}  // namespace tvc::utils
