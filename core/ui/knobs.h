#pragma once

// Widgets that look like the controls of a device. Both answer whether the user changed the value.

namespace tvc::imgui {

/// A knob that is turned by dragging up or right, by `speed` for each pixel; with 0 the range takes 250 pixels. A size
/// of 0 is four lines of text. Variants: 1 (or negative) tick, 2 dot, 4 wiper, 8 wiper alone, 16 wiper with a dot,
/// 32 with `steps` marks, 64 rings. The flags add up: 1 no title, 2 no number field, 4 the value as a tooltip, 8 only
/// sideways drags, 16 only upright drags.
bool knob(const char* label, float* value, float minimum, float maximum, float speed, const char* format, int variant,
          float size, int flags, int steps);

/// An on/off switch. A width or height of 0 follows the font; roundings run from 0 (square) to 1 (round). The flags
/// add up: 1 slides for `animation_duration` seconds, 8 has a border around the frame, 16 one around the knob.
bool toggle(const char* label, bool* value, float width, float height, int flags, float animation_duration,
            float frame_rounding, float knob_rounding);

}  // namespace tvc::imgui
