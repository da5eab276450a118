#include "core/runtime/timer.h"

#include <algorithm>
#include <climits>
#include <ctime>

namespace tvc {
namespace {

std::uint64_t read_microseconds(clockid_t clock) {
  timespec time{};
  clock_gettime(clock, &time);
  return time.tv_sec * std::uint64_t{1'000'000} + time.tv_nsec / 1000;
}

}  // namespace

void Timer::reset() {
  origin_ = read_microseconds(CLOCK_MONOTONIC);
  cpu_origin_ = read_microseconds(CLOCK_PROCESS_CPUTIME_ID);
}

std::uint64_t Timer::getMicroseconds() const { return read_microseconds(CLOCK_MONOTONIC) - origin_; }
std::uint64_t Timer::getMicrosecondsCPU() const { return read_microseconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_origin_; }

namespace utils {

std::string date_to_str_v2(DateFormat format) {
  if (format != DateFormat::kCompact && format != DateFormat::kReadable) return {};
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, format == DateFormat::kCompact ? "%Y%m%d.%H%M%S" : "%Y.%m.%d@%H:%M:%S", &local);
  return text;
}

SplitTime time_to_hour_min_sec(double seconds) {
  const int whole = seconds > 0 ? static_cast<int>(std::min<double>(seconds, INT_MAX)) : 0;
  return {.days = 0, .hours = whole / 3600, .minutes = whole / 60 % 60, .seconds = whole % 60};
}

SplitTime time_to_day_hour_min_sec(double seconds) {
  SplitTime time = time_to_hour_min_sec(seconds);
  time.days = time.hours / 24;
  time.hours %= 24;
  return time;
}

}  // namespace utils
}  // namespace tvc
