#include "engine/host_api/update_check.h"

#include <algorithm>
#include <array>
#include <optional>
#include <span>

#include "core/runtime/tcp.h"
#include "core/runtime/text.h"
#include "engine/core/about.h"
#include "engine/core/kernel.h"
#include "engine/core/version_reply.h"

namespace {

using tvc::utils::format;
using tvc::utils::is_empty;
using Version = tve::ProgramVersion;

constexpr int kFailed = -1;
constexpr size_t kMaxHeadLength = 1023;
constexpr size_t kMaxReplySize = 8192;
constexpr int kLongestWaitS = 3600;

bool has_control_character(std::string_view text) {
  return std::ranges::any_of(text, [](unsigned char c) { return c < ' ' || c == '\x7f'; });
}

/// Empty when the texts cannot stand in a request head.
std::string make_request(const char* host, const char* path, const char* user_agent, std::string_view body) {
  if (std::ranges::any_of(std::array{host, path, user_agent}, has_control_character)) return {};
  std::string head =
      format("%s %s HTTP/1.1\r\nHost: %s\r\nUser-Agent: %s\r\n", body.empty() ? "GET" : "POST", path, host, user_agent);
  if (!body.empty()) {
    head += format("Referer: %s\r\nContent-Type: application/x-www-form-urlencoded\r\nContent-Length: %zu\r\n",
                   user_agent, body.size());
  }
  head += "\r\n";
  return head.size() > kMaxHeadLength ? std::string() : head.append(body);
}

}  // namespace

int tve_utils_check_for_new_version_func_v3(const char* host, unsigned short port, const char* path,
                                            const char* user_agent, bool post, const char* body,
                                            const int* current_version, int* server_version, unsigned long wait_ms,
                                            int timeout_s, bool /*unused*/) {
  if (is_empty(host) || !path || !user_agent || !current_version || !server_version) return kFailed;
  const std::string request = make_request(host, path, user_agent, tvc::utils::view(post ? body : nullptr));
  if (request.empty()) return kFailed;
  const int timeout_ms = std::clamp(timeout_s, 0, kLongestWaitS) * 1000;
  const int reply_timeout_ms = timeout_ms + static_cast<int>(std::min(wait_ms, kLongestWaitS * 1000UL));

  tvc::TcpClient client;
  if (client.connect(host, port, timeout_ms) != tvc::TcpClient::Status::kConnected ||
      !client.send(request, reply_timeout_ms)) {
    return kFailed;
  }
  const auto has_version = [](std::string_view reply) { return tve::find_version_in_reply(reply).has_value(); };
  const std::optional<Version> latest =
      tve::find_version_in_reply(client.receive(kMaxReplySize, reply_timeout_ms, has_version));
  if (!latest) return kFailed;

  const bool newer = std::ranges::lexicographical_compare(std::span(current_version, latest->size()), *latest);
  std::ranges::copy(*latest, server_version);
  return newer;
}

int tve_utils_check_for_new_version_func_v2(const char* host, unsigned short port, const char* path,
                                            const char* user_agent, const int* current_version, int* server_version,
                                            unsigned long wait_ms, int timeout_s, bool unused) {
  return tve_utils_check_for_new_version_func_v3(host, port, path, user_agent, false, nullptr, current_version,
                                                 server_version, wait_ms, timeout_s, unused);
}

int tve_utils_check_for_new_version_func(const char* host, unsigned short port, const char* path,
                                         const char* user_agent, const int* current_version, int* server_version,
                                         unsigned long wait_ms, int timeout_s) {
  return tve_utils_check_for_new_version_func_v2(host, port, path, user_agent, current_version, server_version, wait_ms,
                                                 timeout_s, true);
}

int tve_utils_check_tarvon_version(int page, int* server_version) {
  constexpr unsigned short kHttpPort = 80;
  constexpr unsigned long kWaitMs = 500;
  constexpr int kTimeoutS = 4;
  Version own{};
  tve::Kernel::get()->get_app_version(&own[0], &own[1], &own[2], &own[3]);
  return tve_utils_check_for_new_version_func_v2(tve::about::kUpdateHost, kHttpPort,
                                                 format("/tarvon/ver.php?id=%d", page).c_str(),
                                                 format("Tarvon-%d.%d.%d.%d", own[0], own[1], own[2], own[3]).c_str(),
                                                 own.data(), server_version, kWaitMs, kTimeoutS, false);
}
