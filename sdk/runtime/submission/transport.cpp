#include "sdk/runtime/submission/transport.h"

#include <charconv>
#include <optional>

#include "core/runtime/tcp.h"
#include "core/runtime/text.h"
#include "sdk/runtime/globals.h"
#include "sdk/runtime/submission/record.h"

namespace {

using tvc::TcpClient;

constexpr size_t kLongestReply = 32767, kLongestAnswer = 254, kLongestPageKey = 127;
constexpr std::string_view kMessagePrefix = "MSG=";

std::string make_request(std::string_view body) {
  return tvc::utils::format(
             "POST %.127s HTTP/1.1\r\nHost: %s\r\nUser-Agent: %.63s\r\n"
             "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: %zu\r\n\r\n",
             QZ.app_scores_submit_url.c_str(), QZ.app_scores_server_name.c_str(),
             QZ.app_submit_score_user_agent.c_str(), body.size())
      .append(body);
}

/// The server's answer stands between the first brackets of its reply.
std::optional<std::string_view> find_answer(std::string_view reply) {
  const size_t open = reply.find('['), close = reply.find(']', open);
  if (close == reply.npos) return std::nullopt;
  return reply.substr(open + 1, close - open - 1);
}

int read_answer(gpuDbData2& record, std::string_view answer) {
  if (answer.size() > kLongestAnswer) return kSubmitNoConnection;
  if (answer.starts_with(kMessagePrefix) && answer != kMessagePrefix) {
    record.server_message = answer.substr(kMessagePrefix.size());
    return kSubmitRefused;
  }
  if (tvc::utils::contains(answer, "&p")) {
    record.score_page_key = answer.substr(0, kLongestPageKey);
    return 0;
  }
  const std::string_view digits = tvc::utils::trim(answer);
  int number = 0;
  const auto [end, error] = std::from_chars(digits.begin(), digits.end(), number);
  return error == std::errc() && end == digits.end() ? number : kSubmitNoAnswer;
}

}  // namespace

int gpudb_read_reply(gpuDbData2& record, std::string_view reply) {
  const std::optional<std::string_view> answer = find_answer(reply);
  return answer ? read_answer(record, *answer) : kSubmitNoAnswer;
}

int gpudb_submit_data(gpuDbData2& record, std::string_view body) {
  TcpClient client;
  switch (client.connect(QZ.app_scores_server_name, g_score_server.port, g_score_server.connect_timeout_ms)) {
    case TcpClient::Status::kUnknownHost:
      return kSubmitRefused;
    case TcpClient::Status::kNoSocket:
      return kSubmitNoSocket;
    case TcpClient::Status::kNoConnection:
      return kSubmitNoConnection;
    case TcpClient::Status::kConnected:
      break;
  }
  if (!client.send(make_request(body), g_score_server.transfer_timeout_ms)) return kSubmitNotSent;

  const std::string reply = client.receive(kLongestReply, g_score_server.transfer_timeout_ms,
                                           [](std::string_view so_far) { return find_answer(so_far).has_value(); });
  return gpudb_read_reply(record, reply);
}
