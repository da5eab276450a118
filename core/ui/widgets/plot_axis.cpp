#include "core/ui/widgets/plot_axis.h"

#include <algorithm>
#include <cmath>
#include <ctime>

#include "core/runtime/text.h"

namespace tvc::plot {
namespace {

constexpr double kLargest = 1e100, kSmallest = 1e-100;
/// The narrowest range, relative to its ends.
constexpr double kNarrowest = 1e-12;
constexpr double kFarthestPixel = 1e7;
constexpr double kMaxTicks = 1000;

constexpr double kMinute = 60, kHour = 3600, kDay = 86400;
constexpr double kTimeSteps[] = {1,       2,           5,           10,           15,           30,
                                 kMinute, 2 * kMinute, 5 * kMinute, 10 * kMinute, 15 * kMinute, 30 * kMinute,
                                 kHour,   2 * kHour,   3 * kHour,   6 * kHour,    12 * kHour,   kDay};

/// The 1, 2 or 5 times a power of ten that is nearest to `step`.
double round_step(double step) {
  const double power = std::pow(10, std::floor(std::log10(step)));
  const double digit = step / power;
  return power * (digit < 1.5 ? 1 : digit < 3.5 ? 2 : digit < 7.5 ? 5 : 10);
}

double round_time_step(double step) {
  if (step < 1) return round_step(step);
  if (step > kDay) return kDay * round_step(step / kDay);
  return *std::ranges::lower_bound(kTimeSteps, step);
}

/// In UTC; empty for what no calendar reaches.
std::string time_text(double seconds, double resolution) {
  constexpr double kLastSecond = 1e13;
  if (!(std::abs(seconds) < kLastSecond)) return {};
  const auto whole = static_cast<std::time_t>(std::floor(seconds));
  std::tm calendar{};
  char text[32] = "";
  gmtime_r(&whole, &calendar);
  std::strftime(text, sizeof text,
                resolution >= kDay      ? "%Y-%m-%d"
                : resolution >= kMinute ? "%H:%M"
                                        : "%H:%M:%S",
                &calendar);
  return resolution >= 1 ? text
                         : utils::format("%s.%03d", text, std::min(999, int(std::round((seconds - whole) * 1000))));
}

}  // namespace

double Axis::warp(double value) const {
  if (setup.scale == Scale::kLog10) return std::log10(std::max(value, kSmallest));
  return setup.scale == Scale::kSymLog ? std::asinh(value / 2) : value;
}

double Axis::unwarp(double warped) const {
  if (setup.scale == Scale::kLog10) return std::pow(10, warped);
  return setup.scale == Scale::kSymLog ? 2 * std::sinh(warped) : warped;
}

void Axis::set_range(double from, double to) {
  if (!std::isfinite(from) || !std::isfinite(to)) return;
  min_ = std::clamp(std::min(from, to), -kLargest, kLargest);
  max_ = std::clamp(std::max(from, to), -kLargest, kLargest);
  if (max_ - min_ < std::max(kSmallest, std::abs(max_) * kNarrowest)) {
    const double margin = max_ == 0 ? 0.5 : std::max(kSmallest, std::abs(max_) / 2);
    min_ -= margin;
    max_ += margin;
  }
  if (setup.scale == Scale::kLog10 && min_ < kSmallest) {
    if (max_ < 1000 * kSmallest) max_ = 1;
    min_ = max_ / 1000;
  }
}

void Axis::steer(double from, double to) {
  if (from > to) std::swap(from, to);
  if (has(kLockMin)) from = min_;
  if (has(kLockMax)) to = max_;
  if (!has(kAutoFit) && to - from > std::abs(to) * kNarrowest) set_range(from, to);
}

void Axis::place(float from, float to) {
  from_ = has(kInvert) ? to : from;
  to_ = has(kInvert) ? from : to;
}

float Axis::length() const { return std::max(1.0f, std::abs(to_ - from_)); }

float Axis::to_pixel(double value) const {
  const double low = warp(min_);
  const double pixel = from_ + (to_ - from_) * (warp(value) - low) / (warp(max_) - low);
  return std::isnan(pixel) ? from_ : std::clamp(pixel, -kFarthestPixel, kFarthestPixel);
}

double Axis::from_pixel(float pixel) const {
  return from_ == to_ ? min_ : unwarp(std::lerp(warp(min_), warp(max_), double(pixel - from_) / (to_ - from_)));
}

void Axis::pan(float pixels) {
  if (pixels != 0) steer(from_pixel(from_ - pixels), from_pixel(to_ - pixels));
}

void Axis::zoom(float steps, float pixel) {
  const double factor = std::pow(1.0 + setup.zoom_rate, -steps), center = warp(from_pixel(pixel));
  steer(unwarp(std::lerp(center, warp(min_), factor)), unwarp(std::lerp(center, warp(max_), factor)));
}

void Axis::include(double value) {
  if (!std::isfinite(value) || (setup.scale == Scale::kLog10 && value <= 0)) return;
  lowest_ = std::min(lowest_, value);
  highest_ = std::max(highest_, value);
}

bool Axis::fit(float margin) {
  if (lowest_ > highest_) return false;
  const double low = warp(lowest_), high = warp(highest_), extra = (high - low) * margin / 2;
  set_range(has(kLockMin) ? min_ : unwarp(low - extra), has(kLockMax) ? max_ : unwarp(high + extra));
  lowest_ = std::numeric_limits<double>::infinity();
  highest_ = -lowest_;
  return true;
}

std::string Axis::text(double value, double resolution) const {
  if (!setup.format.empty()) return utils::format(setup.format.c_str(), value);
  if (setup.scale == Scale::kTime) return time_text(value, resolution);
  const double spanned = std::ceil(std::log10(std::abs(value) / resolution)) + 1;
  const int digits = std::isfinite(spanned) ? std::clamp(spanned, 1.0, 15.0) : 1;
  // Everyday numbers are written out.
  const bool whole = resolution >= 1 && std::abs(value) < 1e7;
  return whole ? utils::format("%.0f", value) : utils::format("%.*g", digits, value);
}

std::vector<Tick> Axis::even_ticks(double step, int subdivisions) const {
  const double minor = step / subdivisions, first = std::ceil(min_ / minor - 1e-6);
  std::vector<Tick> ticks;
  for (int i = 0; i < kMaxTicks && first + i <= max_ / minor + 1e-6; ++i) {
    const double value = (first + i) * minor;
    const bool major = std::fmod(first + i, subdivisions) == 0;
    ticks.push_back({value, major, major ? text(value, setup.step > 0 ? step / 100 : step) : ""});
  }
  return ticks;
}

std::vector<Tick> Axis::decade_ticks(double wanted) const {
  const bool symmetric = setup.scale == Scale::kSymLog;
  const int first = symmetric ? 0 : std::floor(std::log10(min_));
  const int last = std::ceil(std::log10(std::max(std::abs(min_), std::abs(max_))));
  const int stride = std::max(1.0, std::round((last - first) * (min_ < 0 ? 2 : 1) / wanted / 1.5));
  std::vector<Tick> ticks;
  const auto add = [&](double value, bool major) {
    if (contains(value)) ticks.push_back({value, major, major ? text(value, value == 0 ? 1 : std::abs(value)) : ""});
  };
  if (symmetric) add(0, true);
  for (int decade = first; decade <= last; ++decade) {
    for (int digit = 1; digit <= (stride == 1 ? 9 : 1); ++digit) {
      const bool major = digit == 1 && decade % stride == 0 && !(symmetric && decade == 0);
      add(digit * std::pow(10, decade), major);
      add(-digit * std::pow(10, decade), major);
    }
  }
  std::ranges::sort(ticks, {}, &Tick::value);
  return ticks;
}

std::vector<Tick> Axis::ticks(float spacing) const {
  const double wanted =
      setup.divisions > 0 ? std::min(setup.divisions, 100) : std::clamp(length() / spacing, 1.5f, 100.0f);
  if (setup.scale == Scale::kLog10 || setup.scale == Scale::kSymLog) {
    std::vector<Tick> ticks = decade_ticks(wanted);
    if (std::ranges::count(ticks, true, &Tick::major) >= 2) return ticks;
  }
  const double range = max_ - min_;
  constexpr float kDensestGrid = 4;
  double step = setup.step;
  if (!(step > 0 && range / step * kDensestGrid < length())) {
    step = setup.scale == Scale::kTime ? round_time_step(range / wanted) : round_step(range / wanted);
  }
  const int subdivisions = std::max(1, setup.subdivisions);
  const bool minors_fit =
      range / step * subdivisions * kDensestGrid < std::min<double>(length(), kMaxTicks * kDensestGrid);
  return even_ticks(step, minors_fit ? subdivisions : 1);
}

}  // namespace tvc::plot
