#pragma once

#include <cstdint>
#include <string>

namespace tvc {

/// Measures the time since its construction or last reset. Setting the system's clock does not disturb it.
class Timer {
 public:
  Timer() { reset(); }

  void reset();
  std::uint64_t getMicroseconds() const;
  /// The processor time that the whole process has used meanwhile.
  std::uint64_t getMicrosecondsCPU() const;

 private:
  std::uint64_t origin_;
  std::uint64_t cpu_origin_;
};

namespace utils {

enum class DateFormat {
  kCompact = 0,   ///< 20240131.235900
  kReadable = 1,  ///< 2024.01.31@23:59:00
};

/// The local date and time; empty for an unknown format.
std::string date_to_str_v2(DateFormat format);
inline std::string date_to_str_v1() { return date_to_str_v2(DateFormat::kCompact); }

struct SplitTime {
  int days, hours, minutes, seconds;
};

/// Splits a duration, dropping the fraction of a second. A negative one counts as 0.
SplitTime time_to_day_hour_min_sec(double seconds);
/// The same without days: the hours go beyond 23.
SplitTime time_to_hour_min_sec(double seconds);

}  // namespace utils
}  // namespace tvc
