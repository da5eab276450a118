#pragma once

// What the sources of readings share.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/interfaces/gpu_record.h"
#include "core/runtime/plugin.h"

namespace tvc::gpumon {

/// Where a file of /sys, /proc or /dev is: below the folder that the environment variable TARVON_GPUMON_ROOT names, if
/// any. That is how a machine without the hardware plays one that has it.
std::string system_path(std::string_view path);

/// The value of exactly `digits` hexadecimal digits from `offset` on, in either case.
std::optional<std::uint32_t> str_to_hex(std::string_view text, std::size_t offset, std::size_t digits);

/// The whole number that a line begins with. Nothing for no line, and for such as "[N/A]".
std::optional<std::int64_t> number_in(const std::optional<std::string>& line);

/// Stores a reading, if there is one, and tells whether there was.
template <typename Number>
bool take(gpuSensor& sensor, const std::optional<Number>& reading) {
  if (reading) sensor.update(static_cast<float>(*reading));
  return reading.has_value();
}
bool take_watts(gpuPower& power, const std::optional<std::int64_t>& watts);

/// Logs a first reading, if it is one, and tells whether it was.
bool log_reading(const Plugin& log, const char* name, float reading, const char* unit);

}  // namespace tvc::gpumon
