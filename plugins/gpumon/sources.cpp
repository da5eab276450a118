#include "plugins/gpumon/sources.h"

#include <charconv>
#include <cstdlib>

#include "core/runtime/system_text.h"

namespace tvc::gpumon {

std::string system_path(std::string_view path) {
  return std::string(utils::view(secure_getenv("TARVON_GPUMON_ROOT"))).append(path);
}

std::optional<std::uint32_t> str_to_hex(std::string_view text, std::size_t offset, std::size_t digits) {
  if (text.size() < offset + digits) return std::nullopt;
  const char* first = text.data() + offset;
  std::uint32_t value = 0;
  if (std::from_chars(first, first + digits, value, 16).ptr != first + digits) return std::nullopt;
  return value;
}

std::optional<std::int64_t> number_in(const std::optional<std::string>& line) {
  return line ? utils::leading_number<std::int64_t>(*line) : std::nullopt;
}

bool take_watts(gpuPower& power, const std::optional<std::int64_t>& watts) {
  if (!watts) return false;
  power.current_w = static_cast<float>(*watts);
  power.current_raw = static_cast<float>(*watts) / 1000;
  return true;
}

bool log_reading(const Plugin& log, const char* name, float reading, const char* unit) {
  if (reading != kNoReading) log.tracef("  - %s: %.0f %s", name, reading, unit);
  return reading != kNoReading;
}

}  // namespace tvc::gpumon
