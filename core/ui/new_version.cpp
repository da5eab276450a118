#include "core/ui/new_version.h"

#include <cmath>

#include "core/math/vec.h"
#include "core/runtime/desktop.h"
#include "core/runtime/thread.h"
#include "core/ui/frame.h"
#include "core/ui/internal.h"
#include "core/ui/text.h"
#include "core/ui/windows.h"

namespace tvc::imgui {
namespace {

struct Notice {
  bool shown = false;
  std::string title, content, download_url;
};

// The update check answers on a thread of its own.
ThreadLock g_lock;
Notice g_notice;

constexpr float kRadius = 16;
constexpr ImU32 kGreen = IM_COL32(102, 204, 102, 255);

void pulsing_arcs(ImDrawList& list, ImVec2 center, float t) {
  for (int layer = 1; layer <= 3; ++layer) {
    const float radius = kRadius * layer / 3 * (0.85f + 0.15f * std::sin(4 * t + layer));
    for (int arc = 0; arc < 3; ++arc) {
      const float start = 1.1f * t * layer + 2 * kPi * arc / 3;
      list.PathArcTo(center, radius, start, start + kPi / 2, 8);
      list.PathStroke(kGreen, ImDrawFlags_None, 2);
    }
  }
}

void bouncing_dots(ImDrawList& list, ImVec2 center, float t) {
  for (int circle = 1; circle <= 3; ++circle) {
    for (int dot = 0; dot < 12; ++dot) {
      const float angle = 0.3f * t + 2 * kPi * dot / 12 * (0.6f + 0.4f * std::sin(3 * t + circle));
      list.AddCircleFilled(center + ImVec2(std::cos(angle), std::sin(angle)) * (kRadius * circle / 3), 1.5f, kGreen);
    }
  }
}

void double_helix(ImDrawList& list, ImVec2 center, float t) {
  for (int rung = 0; rung < 8; ++rung) {
    const float angle = 2 * t + 0.5f * rung;
    for (const float side : {-1.0f, 1.0f}) {
      const ImVec2 offset(side * std::sin(angle), rung / 3.5f - 1);
      list.AddCircleFilled(center + offset * kRadius, 2 + side * std::cos(angle), kGreen);
    }
  }
}

void show_spinners() {
  for (const auto spinner : {pulsing_arcs, bouncing_dots, double_helix}) {
    if (spinner != pulsing_arcs) ImGui::SameLine(0, 10);
    ImGui::Dummy({2 * kRadius, 2 * kRadius});
    spinner(*ImGui::GetWindowDrawList(), GImGui->LastItemData.Rect.GetCenter(), ImGui::GetTime());
  }
}

void add_spacings(int count) {
  while (count-- > 0) ImGui::Spacing();
}

}  // namespace

void set_new_version_window_data(bool show, const char* title, const char* content, const char* download_url) {
  const ScopedLock lock(g_lock);
  g_notice.shown = show;
  if (title) g_notice.title = title;
  if (content) g_notice.content = content;
  if (download_url) g_notice.download_url = download_url;
}

void show_pending_new_version_window() {
  const ScopedLock lock(g_lock);
  if (!g_notice.shown) return;
  show_new_version_window(&g_notice.shown, g_notice.title.c_str(), g_notice.content.c_str(),
                          g_notice.download_url.c_str());
}

void show_new_version_window(bool* open, const char* title, const char* content, const char* download_url) {
  if (!in_frame()) return;
  const ImVec4 amber(1, 0.7f, 0, 1);
  const std::pair<ImGuiCol, ImVec4> colors[] = {{ImGuiCol_WindowBg, {0.1f, 0.1f, 0.1f, 1}},
                                                {ImGuiCol_TitleBg, amber},
                                                {ImGuiCol_TitleBgActive, amber},
                                                {ImGuiCol_Button, {0.3f, 0.3f, 0.3f, 1}},
                                                {ImGuiCol_ButtonHovered, {0.4f, 0.4f, 0.4f, 1}},
                                                {ImGuiCol_Text, {0, 0, 0, 1}}};
  for (const auto& [index, color] : colors) ImGui::PushStyleColor(index, color);

  const ImVec2 display = ImGui::GetIO().DisplaySize;
  if (begin(title, int(display.x) / 2 - 150, int(display.y) / 2 - 80, 280, 160, ImGuiWindowFlags_NoResize,
            ImGuiCond_Once, ImGuiCond_Always, open)) {
    ImGui::PushStyleColor(ImGuiCol_Text, amber);
    add_spacings(2);
    text(content);
    add_spacings(2);
    show_spinners();
    add_spacings(4);
    if (ImGui::Button("> DOWNLOAD <##_tve_new_version_", {140, 24})) utils::open_url(download_url);
    ImGui::PopStyleColor();
  }
  end();
  ImGui::PopStyleColor(std::size(colors));
}

void show_new_version_frame(Renderer* renderer, RenderWindow* window, int width, int height, int mouse_x, int mouse_y,
                            bool left_button, bool right_button, float mouse_wheel, float dt, bool* open,
                            const char* title, const char* content, const char* download_url) {
  if (!init(renderer, window)) return;
  const ImVec2 size = ImGui::GetFrameCount() > 0 ? ImGui::GetIO().DisplaySize : pixels(width, height);
  frame_begin(size.x, size.y, mouse_x, mouse_y, left_button, right_button, mouse_wheel, dt);
  show_new_version_window(open, title, content, download_url);
  frame_end();
}

}  // namespace tvc::imgui
