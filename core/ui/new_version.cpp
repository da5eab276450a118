#include "core/ui/new_version.h"

#include "core/runtime/desktop.h"
#include "core/runtime/thread.h"
#include "core/ui/frame.h"
#include "core/ui/internal.h"
#include "core/ui/spinners.h"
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

void show_spinners() {
  constexpr float kRadius = 16, kGap = 10, kGreen[] = {0.4f, 0.8f, 0.4f, 1};
  imspinner_SpinnerRotateSegmentsPulsar("pulsar", kRadius, 2, kGreen, 1.1f, 3, 3);
  ImGui::SameLine(0, kGap);
  imspinner_SpinnerPointsArcBounce("ArcBounce", kRadius, 2, kGreen, 3, 12, 3, 0.3f);
  ImGui::SameLine(0, kGap);
  imspinner_SpinnerDnaDots("DnaDots", kRadius, 3, kGreen, 2, 8, 0.5f, true);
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
