#include "engine/host_api/clock.h"

#include "core/runtime/timer.h"
#include "engine/core/core3d.h"
#include "engine/core/frame_loop.h"
#include "engine/host_api/lookup.h"

using namespace tve;

namespace {

constexpr double kSecondsPerMillisecond = 0.001;

template <typename Clock>
int read_clock(double* out, Clock clock) {
  return out && with_window(0, [&](Window3D& w) { put(out, clock(w)); });
}

}  // namespace

int tve_utils_get_uptime(double* seconds) {
  return seconds && with_core([&](Core3D& core) { *seconds = core.frame_loop().get_uptime(); });
}

int tve_utils_get_time(double* seconds) {
  return read_clock(seconds, [](Window3D& w) { return w.timer_get_milliseconds() * kSecondsPerMillisecond; });
}

int tve_utils_get_time_microseconds(double* microseconds) {
  return read_clock(microseconds, [](Window3D& w) { return w.timer_get_microseconds(); });
}

int TVE_C_Utils_GetElapsedTime(double* seconds) {
  return read_clock(seconds, [](Window3D& w) { return w.get_elapsed_time(); });
}

int tve_utils_get_time_step(double* seconds) {
  return read_clock(seconds, [](Window3D& w) { return w.get_dt(); });
}

std::uint64_t tve_utils_get_frame_counter() {
  return with_window(0, [](Window3D& w) { return w.get_frames_counter(); });
}

int tve_utils_get_fps_avg() {
  return with_window(0, [](Window3D& w) { return w.get_fps_avg(); });
}

int tve_utils_get_fps_cur() {
  return with_window(0, [](Window3D& w) { return w.get_fps_cur(); });
}

void tve_utils_get_date_str(char* text) { put_name(text, tvc::utils::date_to_str_v1().c_str()); }

void tve_utils_get_date_str_v2(char* text, int format) {
  put_name(text, tvc::utils::date_to_str_v2(static_cast<tvc::utils::DateFormat>(format)).c_str());
}

int tve_utils_time_to_hour_min_sec(float seconds, int* parts, char* text) {
  const tvc::utils::SplitTime time = tvc::utils::time_to_hour_min_sec(seconds);
  if (parts) {
    parts[0] = time.hours;
    parts[1] = time.minutes;
    parts[2] = time.seconds;
  }
  put_name(text, tvc::utils::format("%.2d:%.2d:%.2d", time.hours, time.minutes, time.seconds).c_str());
  return 1;
}
