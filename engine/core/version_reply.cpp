#include "engine/core/version_reply.h"

#include <charconv>

namespace tve {
namespace {

/// `text` follows an opening bracket.
std::optional<ProgramVersion> read_version(std::string_view text) {
  ProgramVersion version;
  const char* next = text.data();
  const char* const end = next + text.size();
  for (int& number : version) {
    const auto [after, error] = std::from_chars(next, end, number);
    if (error != std::errc() || after == end || *after != (&number == &version.back() ? ']' : '.')) return std::nullopt;
    next = after + 1;
  }
  return version;
}

}  // namespace

std::optional<ProgramVersion> find_version_in_reply(std::string_view reply) {
  for (size_t at = reply.find('['); at != reply.npos; at = reply.find('[', at + 1)) {
    if (const auto version = read_version(reply.substr(at + 1))) return version;
  }
  return std::nullopt;
}

}  // namespace tve
