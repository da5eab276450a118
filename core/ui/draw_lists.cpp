#include "core/ui/draw_lists.h"

#include <algorithm>
#include <vector>

#include "core/math/vec.h"
#include "core/ui/internal.h"
#include "core/ui/records.h"
#include "core/ui/widgets/effects.h"
#include "core/ui/windows.h"

namespace tvc::imgui {
namespace {

enum DrawList { kWindowList, kBackgroundList, kForegroundList };

constexpr int kMaxSegments = 512;
/// Dear ImGui derives the number of segments from a radius, in arithmetic that fails for far larger ones.
constexpr float kLargestRadius = 1 << 16;

int g_selected = kWindowList;
/// The lists whose clip rectangles are pushed; the selection may change before the pop.
std::vector<ImDrawList*> g_clipped;

const OnTerminate kSelectWindowList([] { g_selected = kWindowList; });

void pop_list_clip() {
  g_clipped.back()->PopClipRect();
  g_clipped.pop_back();
}

constexpr Scope kClip{"clip rectangle", Nesting::kLocal, ImGui::PopClipRect};
constexpr Scope kListClip{"draw-list clip rectangle", Nesting::kLocal, pop_list_clip};

float radius_of(float radius) { return bounded(radius, 0, kLargestRadius); }
int segments_of(int segments) { return std::clamp(segments, 0, kMaxSegments); }

void draw_gauge(ImVec2 corner, float size, float angle, float percent, float thickness) {
  const float span = bounded(angle, 0, 360) * kRadiansPerDegree;
  const float start = -kPi / 2 - span / 2;
  const float radius = radius_of(size / 2);
  ImDrawList& list = *ImGui::GetWindowDrawList();
  const auto stroke = [&](float fraction, ImGuiCol color) {
    list.PathArcTo(corner + ImVec2(radius, radius), radius, start, start + span * fraction, 64);
    list.PathStroke(ImGui::GetColorU32(color), ImDrawFlags_None, radius_of(thickness));
  };
  stroke(1, ImGuiCol_Button);
  if (percent > 0) stroke(std::min(percent / 100, 1.0f), ImGuiCol_ButtonActive);
}

}  // namespace

void select_draw_list(int list) {
  if (list >= kWindowList && list <= kForegroundList && ready()) g_selected = list;
}

ImDrawList& selected_draw_list() {
  if (g_selected == kWindowList) return *ImGui::GetWindowDrawList();
  return g_selected == kBackgroundList ? *ImGui::GetBackgroundDrawList() : *ImGui::GetForegroundDrawList();
}

void add_line_to_drawlist(float x1, float y1, float x2, float y2, const float* color, float thickness) {
  if (in_frame()) selected_draw_list().AddLine(pixels(x1, y1), pixels(x2, y2), byte_color(color), radius_of(thickness));
}

void add_bezier_curve_to_drawlist(const float* p1, const float* p2, const float* p3, const float* p4,
                                  const float* color, float thickness, int segments) {
  if (!p1 || !p2 || !p3 || !p4 || !in_frame()) return;
  selected_draw_list().AddBezierCubic(pixels(p1), pixels(p2), pixels(p3), pixels(p4), byte_color(color),
                                      radius_of(thickness), segments_of(segments));
}

void add_circle_to_drawlist(const float* center, float radius, const float* color, float thickness, int segments,
                            bool filled) {
  if (!center || !in_frame()) return;
  ImDrawList& list = selected_draw_list();
  filled ? list.AddCircleFilled(pixels(center), radius_of(radius), byte_color(color), segments_of(segments))
         : list.AddCircle(pixels(center), radius_of(radius), byte_color(color), segments_of(segments),
                          radius_of(thickness));
}

void add_quad_to_drawlist(const float* p1, const float* p2, const float* p3, const float* p4, const float* color,
                          float thickness, bool filled) {
  if (!p1 || !p2 || !p3 || !p4 || !in_frame()) return;
  ImDrawList& list = selected_draw_list();
  filled ? list.AddQuadFilled(pixels(p1), pixels(p2), pixels(p3), pixels(p4), byte_color(color))
         : list.AddQuad(pixels(p1), pixels(p2), pixels(p3), pixels(p4), byte_color(color), radius_of(thickness));
}

void add_rect_to_drawlist(const float* min, const float* max, const float* color, float rounding, float thickness,
                          bool filled) {
  if (!min || !max || !in_frame()) return;
  ImDrawList& list = selected_draw_list();
  filled ? list.AddRectFilled(pixels(min), pixels(max), byte_color(color), radius_of(rounding),
                              ImDrawFlags_RoundCornersAll)
         : list.AddRect(pixels(min), pixels(max), byte_color(color), radius_of(rounding), ImDrawFlags_RoundCornersAll,
                        radius_of(thickness));
}

void add_triangle_to_drawlist(const float* p1, const float* p2, const float* p3, const float* color, float thickness,
                              bool filled) {
  if (!p1 || !p2 || !p3 || !in_frame()) return;
  ImDrawList& list = selected_draw_list();
  filled ? list.AddTriangleFilled(pixels(p1), pixels(p2), pixels(p3), byte_color(color))
         : list.AddTriangle(pixels(p1), pixels(p2), pixels(p3), byte_color(color), radius_of(thickness));
}

void add_rect_filled_multicolor_to_drawlist(const float* min, const float* max, const float* upper_left,
                                            const float* upper_right, const float* lower_right,
                                            const float* lower_left) {
  if (!min || !max || !upper_left || !upper_right || !lower_right || !lower_left || !in_frame()) return;
  selected_draw_list().AddRectFilledMultiColor(pixels(min), pixels(max), byte_color(upper_left),
                                               byte_color(upper_right), byte_color(lower_right),
                                               byte_color(lower_left));
}

void add_text_to_drawlist(float font_size, const float* position, const char* text, const float* color,
                          float wrap_width) {
  if (!position || !text || !in_frame()) return;
  selected_draw_list().AddText(ImGui::GetFont(), radius_of(font_size), pixels(position), byte_color(color), text,
                               nullptr, pixels(wrap_width));
}

void push_clip_rect(float min_x, float min_y, float max_x, float max_y) {
  if (opened_if(in_frame(), kClip)) ImGui::PushClipRect(pixels(min_x, min_y), pixels(max_x, max_y), false);
}

void pop_clip_rect() { close(kClip); }

void drawlist_push_clip_rect(float min_x, float min_y, float max_x, float max_y) {
  if (!opened_if(in_frame(), kListClip)) return;
  g_clipped.emplace_back(&selected_draw_list())->PushClipRect(pixels(min_x, min_y), pixels(max_x, max_y));
}

void drawlist_pop_clip_rect() { close(kListClip); }

void progress_bar_arc_v1(float size, float angle, float percent, float thickness) {
  if (!in_frame()) return;
  const ImVec2 corner = ImGui::GetCursorScreenPos();
  ImGui::Dummy(pixels(size, size));
  draw_gauge(corner, size, angle, percent, thickness);
}

void progress_bar_arc_v2(float size, float angle, float percent, float thickness, float x, float y) {
  if (in_frame()) draw_gauge(ImGui::GetWindowPos() + pixels(x, y), size, angle, percent, thickness);
}

void fx_drawlist_coding_party(const char* name, const char* title, int, int width, int height) {
  constexpr int kLargestCanvas = 8192;
  if (!can_draw(title) || !require(width > 0 && height > 0, "the canvas is empty")) return;
  if (begin_v2(title, ImGuiWindowFlags_AlwaysAutoResize, nullptr)) {
    // Without an effect of that name, the canvas stays empty.
    const std::string id = "fx_canvas_" + std::string(utils::view(name));
    ImGui::InvisibleButton(id.c_str(), ImVec2(std::min(width, kLargestCanvas), std::min(height, kLargestCanvas)));
    draw_effect(name, ImGui::GetItemRectMin(), ImGui::GetItemRectMax());
  }
  end();
}

}  // namespace tvc::imgui
