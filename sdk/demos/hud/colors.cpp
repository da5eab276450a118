#include "sdk/demos/hud/colors.h"

#include <algorithm>
#include <iterator>

#include "core/ui/style.h"
#include "engine/host_api/app.h"

using namespace tvc::imgui;
using tvc::vec4;

namespace {

constexpr std::string_view kThemes[] = {"default", "dravik_krv", "velkor"};

constexpr vec4 rgb(float r, float g, float b) { return {r, g, b, 1}; }
constexpr vec4 grey(float level, float alpha = 1) { return {level, level, level, alpha}; }

constexpr vec4 kOrange = rgb(0.8f, 0.4f, 0), kAmber = rgb(1, 0.5f, 0), kRust = rgb(0.6f, 0.3f, 0);
constexpr vec4 kWine = rgb(0.69f, 0, 0.2f), kCherry = rgb(0.77f, 0, 0.21f), kRose = rgb(0.8f, 0.05f, 0.25f);
constexpr vec4 kScarlet = rgb(0.8f, 0.1f, 0), kMaroon = rgb(0.2f, 0.1f, 0.1f);
constexpr vec4 kTeal = rgb(0.105f, 0.345f, 0.466f), kLightTeal{kTeal.get_vec3() * 1.2f};
constexpr vec4 kDarkTeal{kTeal.get_vec3() * 0.8f};
constexpr vec4 kDialog{0.3f, 0.3f, 0.4f, 0.9f}, kTransparent{0, 0, 0, 0};

constexpr int kNotInStyle = -1;

constexpr struct {
  vec4 HudColors::*color;
  const char* custom_key;
  int style_color;
  vec4 themes[std::size(kThemes)];
} kSlots[] = {
    // clang-format off
    {&HudColors::gpu_temp, "osi_gpu_data_color_temp", kNotInStyle, {kOrange, rgb(1, 0.2f, 0), kTeal * 2}},
    {&HudColors::gpu_hotspot, "osi_gpu_data_color_hotspot", kNotInStyle, {kAmber, rgb(1, 0.4f, 0), kTeal * 1.6f}},
    {&HudColors::gpu_usage, "osi_gpu_data_color_usage", kNotInStyle,
     {rgb(0, 113 / 255.0f, 169 / 255.0f), rgb(0.8f, 0.1f, 0.1f), kTeal * 1.2f}},
    {&HudColors::gpu_vram, "osi_gpu_data_color_vram", kNotInStyle, {rgb(0.1f, 0.5f, 0.25f), kOrange, kTeal * 0.8f}},
    {&HudColors::gpu_fan, "osi_gpu_data_color_fan", kNotInStyle,
     {grey(100 / 255.0f), rgb(0.2f, 0.3f, 0.4f), kTeal * 0.8f}},
    {&HudColors::window_bg, "osi_imgui_bgcolor", kColorWindowBg, {grey(0, 0.5f), grey(0, 0.4f), grey(0, 0.5f)}},
    {&HudColors::title_bg, "osi_imgui_title_bg_color", kColorTitleBg, {kOrange, rgb(0.69f, 0.09f, 0.19f), kTeal}},
    {&HudColors::title_bg_active, "osi_imgui_title_bg_active_color", kColorTitleBgActive, {kOrange, kCherry, kTeal}},
    {&HudColors::title_bg_collapsed, "osi_imgui_title_bg_collapsed_color", kColorTitleBgCollapsed,
     {grey(0.1f, 0.4f), grey(0.1f, 0.4f), grey(0.1f, 0.4f)}},
    {&HudColors::button, "osi_imgui_button_color", kColorButton, {kOrange, kWine, kTeal}},
    {&HudColors::button_active, "osi_imgui_button_active_color", kColorButtonActive, {kRust, kCherry, kTeal}},
    {&HudColors::button_hovered, "osi_imgui_button_hovered_color", kColorButtonHovered,
     {rgb(0.9f, 0.5f, 0), kRose, kLightTeal}},
    {&HudColors::slider_grab, "osi_imgui_slider_grab_color", kColorSliderGrab, {kOrange, kWine, kTeal}},
    {&HudColors::slider_grab_active, "osi_imgui_slider_grab_active_color", kColorSliderGrabActive,
     {kOrange, kCherry, kTeal}},
    {&HudColors::scrollbar_bg, "osi_imgui_scrollbar_bg_color", kColorScrollbarBg, {grey(0.1f), grey(0.1f), grey(0.1f)}},
    {&HudColors::scrollbar_grab, "osi_imgui_scrollbar_grab_color", kColorScrollbarGrab,
     {rgb(0.7f, 0.4f, 0.1f), kWine, kTeal}},
    {&HudColors::scrollbar_grab_hovered, "osi_imgui_scrollbar_grab_hovered_color", kColorScrollbarGrabHovered,
     {rgb(0.8f, 0.5f, 0), kRose, kLightTeal}},
    {&HudColors::scrollbar_grab_active, "osi_imgui_scrollbar_grab_active_color", kColorScrollbarGrabActive,
     {rgb(0.7f, 0.4f, 0), kCherry, kTeal}},
    {&HudColors::header, "osi_imgui_header_color", kColorHeader, {grey(0), kMaroon, kDarkTeal}},
    {&HudColors::header_hovered, "osi_imgui_header_hovered_color", kColorHeaderHovered,
     {grey(0.1f), rgb(0.3f, 0.1f, 0.1f), kTeal}},
    {&HudColors::header_active, "osi_imgui_header_active_color", kColorHeaderActive, {grey(0.1f), kMaroon, grey(0.1f)}},
    {&HudColors::frame_bg, "osi_imgui_frame_bg_color", kColorFrameBg, {grey(0.2f), grey(0.2f), grey(0.2f)}},
    {&HudColors::frame_bg_hovered, "osi_imgui_frame_bg_hovered_color", kColorFrameBgHovered,
     {grey(0.3f), grey(0.3f), grey(0.3f)}},
    {&HudColors::checkmark, "osi_imgui_checkmark_color", kColorCheckMark, {kAmber, kScarlet, kLightTeal}},
    {&HudColors::text1, "osi_imgui_text_color1", kNotInStyle,
     {kAmber, rgb(228 / 255.0f, 26 / 255.0f, 43 / 255.0f), grey(1)}},
    {&HudColors::text2, "osi_imgui_text_color2", kNotInStyle, {grey(1), grey(1), grey(1)}},
    {&HudColors::text3, "osi_imgui_text_color3", kNotInStyle, {grey(0.8f), grey(0.8f), grey(0.8f)}},
    {&HudColors::text4, "osi_imgui_text_color4", kNotInStyle, {kAmber, rgb(1, 0, 0.4f), grey(0.8f)}},
    {&HudColors::progress, "osi_imgui_progressbar_color1", kNotInStyle, {kRust, kScarlet, kRust}},
    {&HudColors::score_box_bg, "osi_imgui_window_bg_color_score_box", kNotInStyle, {kDialog, kDialog, kDialog}},
    {&HudColors::info_box_bg, "osi_imgui_window_bg_color_info_box", kNotInStyle, {kDialog, kDialog, kDialog}},
    // clang-format on
};

}  // namespace

void HudColors::apply_theme(std::string_view name) {
  const auto theme = std::ranges::find(kThemes, name);
  if (theme == std::end(kThemes)) return;
  for (const auto& slot : kSlots) this->*slot.color = slot.themes[theme - kThemes];
}

void HudColors::apply_custom_colors() {
  for (const auto& slot : kSlots) {
    if (vec4 custom; tve_app_get_data_4f(slot.custom_key, custom.ptr())) this->*slot.color = custom;
  }
}

void HudColors::apply_to_ui() const {
  set_color(kColorPlotHistogram, grey(0.45f));
  set_color(kColorBorder, kTransparent);
  set_color(kColorChildBg, kTransparent);
  for (const auto& slot : kSlots) {
    if (slot.style_color != kNotInStyle) set_color(slot.style_color, this->*slot.color);
  }
}
