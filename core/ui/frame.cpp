#include "core/ui/frame.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

#include "core/render/renderer.h"
#include "core/runtime/files.h"
#include "core/ui/internal.h"
#include "core/ui/records.h"

namespace tvc::imgui {
namespace {

constexpr float kDefaultFrameTime = 1.0f / 60;
constexpr float kLongestFrameTime = 3600;
constexpr int kMaxDisplaySide = 1 << 16;

struct State {
  Renderer* renderer = nullptr;
  std::string ini_filename;
  int open_begins = 0;  ///< Those whose `frame_end` is outstanding.
  int begins = 0;       ///< Since the last render.
  int windows = 0;
};

State g_state;
std::atomic<bool> g_initialized = false;
/// The thread that began the current frame. There is one context, so all others have to keep out until it is rendered.
std::atomic<std::thread::id> g_frame_thread;

std::vector<void (*)()>& terminate_actions() {
  static std::vector<void (*)()> actions;
  return actions;
}

/// Empties a list that 16-bit indices cannot address, which happens on OpenGL 2 and with huge amounts of tiny text.
void drop_if_overfull(ImDrawList* list) {
  if (!list || list->_VtxCurrentIdx < (1u << 8 * sizeof(ImDrawIdx))) return;
  refuse("a window has too many vertices to be drawn");
  list->CmdBuffer.resize(0);
}

void end_imgui_frame() {
  close_frame_scopes();
  ImGui::ErrorCheckEndFrameRecover(nullptr);
  // The window that takes stray items is dropped unless it was written to, even when it has children.
  ImGuiWindow& fallback = *GImGui->CurrentWindow;
  fallback.WriteAccessed |= !fallback.DC.ChildWindows.empty();
  ImGui::EndFrame();
  for (ImGuiWindow* window : GImGui->Windows) drop_if_overfull(window->DrawList);
  for (ImDrawList* list : GImGui->Viewports[0]->DrawLists) drop_if_overfull(list);
  g_state.begins = 0;
}

}  // namespace

OnTerminate::OnTerminate(void (*action)()) { terminate_actions().push_back(action); }

int init(Renderer* renderer, RenderWindow* window) {
  const std::string directory = utils::get_app_directory();
  return init_v2(renderer, window, directory.empty() ? nullptr : (directory + "imgui.ini").c_str());
}

int init_v2(Renderer* renderer, RenderWindow* window, const char* ini_filename) {
  if (g_initialized) return 1;
  if (!require(renderer, "there is no renderer")) return 0;
  g_state = {.renderer = renderer, .ini_filename = std::string(utils::view(ini_filename))};

  ImGui::SetCurrentContext(ImGui::CreateContext());
  ImGuiIO& io = ImGui::GetIO();
  io.BackendPlatformName = "Veltra Core";
  io.IniFilename = g_state.ini_filename.empty() ? nullptr : g_state.ini_filename.c_str();
  set_up_keyboard(io);
  set_up_clipboard(io);
  set_up_fonts();
  require(renderer->imgui_initialize(window), "the renderer cannot draw the UI");
  g_initialized = true;
  return 1;
}

void terminate(Renderer* renderer) {
  if (!g_initialized) return;
  if (frame_is_open()) {
    end_imgui_frame();
    g_frame_thread = std::thread::id();
  }
  if (!require(g_frame_thread == std::thread::id(), "another thread is making a frame")) return;
  g_initialized = false;
  reset_guard();
  for (const auto action : terminate_actions()) action();
  if (renderer) renderer->imgui_terminate();
  ImGui::DestroyContext();
  g_state = {};
}

void release_renderer(Renderer* renderer) {
  if (!g_initialized || renderer != g_state.renderer) return;
  // The thread that rendered the window has ended, perhaps in the middle of a frame.
  if (g_frame_thread != std::thread::id()) g_frame_thread = std::this_thread::get_id();
  terminate(renderer);
}

bool is_initialized() { return g_initialized; }
const char* get_version() { return ImGui::GetVersion(); }
bool frame_is_open() { return g_frame_thread == std::this_thread::get_id(); }
int count_window() { return ++g_state.windows; }

void frame_begin(int width, int height, int mouse_x, int mouse_y, bool left_button, bool right_button,
                 float mouse_wheel, float dt) {
  if (!ready()) return;
  if (!frame_is_open()) {
    std::thread::id nobody;
    if (!require(g_frame_thread.compare_exchange_strong(nobody, std::this_thread::get_id()),
                 "another thread is making a frame"))
      return;
    update_fonts(*g_state.renderer);
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(std::clamp(width, 0, kMaxDisplaySide), std::clamp(height, 0, kMaxDisplaySide));
    io.DisplayFramebufferScale = {1, 1};
    io.DeltaTime = dt > 0 ? std::min(dt, kLongestFrameTime) : kDefaultFrameTime;
    io.MousePos = pixels(mouse_x, mouse_y);
    io.MouseDown[ImGuiMouseButton_Left] = left_button;
    io.MouseDown[ImGuiMouseButton_Right] = right_button;
    io.MouseWheel += pixels(mouse_wheel);
    deliver_input(io);
    ImGui::NewFrame();
    g_state.windows = 0;
  }
  ++g_state.open_begins;
  ++g_state.begins;
}

void frame_end() {
  if (frame_is_open() && frame_counter_dec() == 0) close_frame_scopes();
}

int frame_render(Renderer* renderer) {
  if (!frame_is_open() || g_state.open_begins > 0) return 0;
  close_frame_scopes();
  show_pending_new_version_window();
  end_imgui_frame();
  ImGui::Render();
  const bool drawn = require(renderer == g_state.renderer, "the UI belongs to another window");
  if (drawn) renderer->imgui_render_draw_lists(ImGui::GetDrawData());
  g_frame_thread = std::thread::id();
  return drawn;
}

void frame_close() {
  if (!frame_is_open()) return;
  require(g_state.open_begins == 0, "the frame was never ended");
  g_state.open_begins = 0;
}

void frame_finish(Renderer* renderer) {
  if (!frame_is_open()) return;
  frame_close();
  frame_render(renderer);
}

int frame_begin_counter_get() { return g_state.begins; }
int frame_counter_inc() { return ++g_state.open_begins; }
int frame_counter_dec() { return g_state.open_begins = std::max(0, g_state.open_begins - 1); }

}  // namespace tvc::imgui
