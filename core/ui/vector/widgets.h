#pragma once

// Pictures of widgets. They take no input, and leave the canvas's state as it was. A null colour is the default one.

#include <string_view>

#include "core/ui/vector/canvas.h"

namespace tvc {

namespace nvg {

/// Code points in the face kIconFace. While that is not loaded, these are drawn as lines.
enum Icon {
  kNoIcon = 0,
  kIconCheck = 10003,
  kIconClear = 10006,
  kIconTrash = 59177,
  kIconLogin = 59200,
  kIconArrow = 59230,
  kIconSearch = 128269,
};

}  // namespace nvg

/// Whether all four components are 0.
constexpr bool isBlack(const vec4& color) { return color == vec4(0, 0, 0, 0); }

void NVG_drawLabel(nvg::Canvas& canvas, std::string_view text, const nvg::Box& box, const float* color = nullptr);
/// A colour that isBlack() leaves only the shading.
void NVG_drawButton(nvg::Canvas& canvas, int icon, std::string_view text, const nvg::Box& box, const vec4& color);
void NVG_drawCheckBox(nvg::Canvas& canvas, std::string_view text, const nvg::Box& box, bool ticked,
                      const float* text_color = nullptr, const float* mark_color = nullptr);
void NVG_drawSlider(nvg::Canvas& canvas, float position, const nvg::Box& box, const float* knob_color = nullptr);
void NVG_drawWindow(nvg::Canvas& canvas, std::string_view title, const nvg::Box& box, const float* background = nullptr,
                    const float* title_color = nullptr);
void NVG_drawSearchBox(nvg::Canvas& canvas, std::string_view text, const nvg::Box& box);
void NVG_drawDropDown(nvg::Canvas& canvas, std::string_view text, const nvg::Box& box);
void NVG_drawEditBoxBase(nvg::Canvas& canvas, const nvg::Box& box);
void NVG_drawEditBox(nvg::Canvas& canvas, std::string_view text, const nvg::Box& box);
void NVG_drawEditBoxNum(nvg::Canvas& canvas, std::string_view text, std::string_view unit, const nvg::Box& box);

}  // namespace tvc
