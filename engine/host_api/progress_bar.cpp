#include "engine/host_api/progress_bar.h"

#include <algorithm>

#include "engine/host_api/lookup.h"

using namespace tve;

void tve_utils_progress_bar_inc(float step, const char* caption) {
  with_window(0, [&](Window3D& w) { tve_utils_progress_bar_set_params(w.get_progress_bar_percent() + step, caption); });
}

void tve_utils_progress_bar_set_params(float percent, const char* caption) {
  tve_utils_set_progress_bar_percent(0, percent);
  tve_utils_set_progress_bar_caption(0, caption);
}

int tve_utils_set_progress_bar_percent(int window, float percent) {
  return with_window(window,
                     [&](Window3D& w) { w.set_progress_bar_percent(percent > 0 ? std::min(percent, 100.f) : 0); });
}

int tve_utils_set_progress_bar_caption(int window, const char* caption) {
  return caption && with_window(window, [&](Window3D& w) { w.set_progress_bar_caption(caption); });
}
