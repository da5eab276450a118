#include "engine/host_api/imgui_knobs.h"

#include "core/ui/knobs.h"

namespace ui = tvc::imgui;

int tve_imgui_knob(const char* label, float* value, float minimum, float maximum, float speed, const char* format,
                   int variant, float size, int flags, int steps) {
  return ui::knob(label, value, minimum, maximum, speed, format, variant, size, flags, steps);
}
int tve_imgui_toggle(const char* label, bool* value, float width, float height, int flags, float animation_duration,
                     float frame_rounding, float knob_rounding) {
  return ui::toggle(label, value, width, height, flags, animation_duration, frame_rounding, knob_rounding);
}
