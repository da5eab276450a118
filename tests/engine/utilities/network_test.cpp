// The update check and the downloads of tv_utils, against a server on this machine.

#include <gmock/gmock.h>

#include <filesystem>
#include <iterator>

#include "tests/support/engine/test_engine.h"
#include "tests/support/local_server.h"
#include "tests/support/log_capture.h"
#include "tests/support/paths.h"

namespace {

using test::http_reply;
using test::LocalServer;
using testing::ElementsAre;

class Network : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine.start_scene(test::scene(test::script("INIT", "u = tv_utils")))); }

  /// The results of a Lua expression, with spaces between them. It can use `port` and `url`.
  std::string ask(const LocalServer& server, const std::string& expression) {
    EXPECT_TRUE(engine.run_lua("port, url = " + std::to_string(server.port()) + ", '" + server.url() +
                               "' print(table.concat({" + expression + "}, ' '))"));
    const auto prints = engine.take_prints();
    return prints.empty() ? "" : prints.back();
  }

  test::Engine engine;
  test::TempDir folder;
};

TEST_F(Network, TheUpdateCheckBelievesOnlyFourNumbersInBrackets) {
  const std::pair<std::string, const char*> cases[] = {
      {http_reply(200, "[1.2.3.5]"), "1 1 2 3 5"},
      {http_reply(200, "[1.2.3.4]"), "0 1 2 3 4"},
      {http_reply(200, "] [see below] [0.512.0.0]"), "0 0 512 0 0"},
      {http_reply(200, "[1.2.3]"), "-1 0 0 0 0"},
      {http_reply(404, "[no such page]"), "-1 0 0 0 0"},
      {http_reply(200, std::string(9000, ' ') + "[9.0.0.0]"), "-1 0 0 0 0"},
      {"", "-1 0 0 0 0"},
  };
  for (const auto& [reply, expected] : cases) {
    LocalServer server({reply});
    EXPECT_EQ(ask(server, "u.check_for_new_version('127.0.0.1', port, '/v', 'me', 1, 2, 3, 4, 0)"), expected);
    EXPECT_THAT(server.finish(), ElementsAre("GET /v HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: me\r\n\r\n"));
  }
}

TEST_F(Network, TheUpdateCheckPostsABodyButSendsNoUnsoundHead) {
  LocalServer server({http_reply(200, "[2.0.0.0]")});
  for (const std::string texts : {"'/v\\r\\nX: y', 'me'", "'/v', 'me\\n'", "('/'):rep(1000), 'me'"}) {
    EXPECT_EQ(ask(server, "u.check_for_new_version_v2('127.0.0.1', port, " + texts + ", 1, 0, 0, 0, 0, 4)"),
              "-1 0 0 0 0");
  }
  EXPECT_EQ(ask(server, "u.check_for_new_version_v3('127.0.0.1', port, '/v', 'me', 1, 'a=1', 1, 0, 0, 0, 0, 4)"),
            "1 2 0 0 0");
  EXPECT_THAT(server.finish(),
              ElementsAre("POST /v HTTP/1.1\r\nHost: 127.0.0.1\r\nUser-Agent: me\r\nReferer: me\r\n"
                          "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 3\r\n\r\na=1"));
}

TEST_F(Network, NothingWaitsForEverOnASilentServer) {
  const LocalServer silent({});
  EXPECT_EQ(ask(silent, "u.check_for_new_version_v2('127.0.0.1', port, '/', 'me', 1, 0, 0, 0, -1, 1)"), "-1 0 0 0 0");
  EXPECT_EQ(ask(silent, "u.curl_get_data_v1('', url, 10)"), " 0");
  const std::string path = folder.write("file", "old");
  EXPECT_EQ(ask(silent, "u.curl_download_file_v1('', url, '" + path + "')"), "0");
  EXPECT_EQ(test::read_file(path), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "a partial file is left";
}

TEST_F(Network, AFailedDownloadLeavesTheFileAsItWas) {
  const std::string path = folder.write("file", "old");
  const std::string download = "u.curl_download_file_v1('', url, '" + path + "')";
  const LocalServer server(
      {http_reply(404, "gone"), "HTTP/1.1 200 OK\r\nContent-Length: 99\r\n\r\nshort", http_reply(200, "new")});
  EXPECT_EQ(ask(server, download), "0");
  EXPECT_EQ(ask(server, download), "0");
  EXPECT_EQ(test::read_file(path), "old");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1) << "a partial file is left";
  EXPECT_EQ(ask(server, download), "1");
  EXPECT_EQ(test::read_file(path), "new");
}

TEST_F(Network, DownloadsIntoMemory) {
  const std::string body = http_reply(200, "abcdefgh", "Last-Modified: Thu, 01 Jan 1970 00:16:40 GMT\r\n");
  const LocalServer server({body, body, body, body, body, http_reply(404, "gone")});
  EXPECT_EQ(ask(server, "u.curl_get_data_v1('', url, 4)"), "abcd 1");
  // A capacity is a bound, not memory set aside: this one is more than a script's scratch memory.
  EXPECT_EQ(ask(server, "u.curl_get_data_v1('', url, 2^30)"), "abcdefgh 1");
  EXPECT_EQ(ask(server, "u.curl_get_data_v1('', url, 2^31 - 1)"), "abcdefgh 1");
  const test::LogCapture log;
  EXPECT_EQ(ask(server, "u.curl_get_data_v1('', url, 2^31)"), " 0");
  EXPECT_EQ(log.count("tv_utils.curl_get_data_v1 - a capacity of 2147483648 bytes is more than"), 1);
  EXPECT_THAT(ask(server, "u.curl_get_file_time_and_size('', url)"), testing::StartsWith("8 1000.0 "));
  EXPECT_EQ(ask(server, "u.buffer_read_string(u.curl_download_file_in_buffer('', url), 2, 99)"), "cdefgh 6");
  EXPECT_EQ(ask(server, "select(2, u.curl_download_file_in_buffer('', url))"), "0");
}

}  // namespace
