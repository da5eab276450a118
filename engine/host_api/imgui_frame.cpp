#include "engine/host_api/imgui_frame.h"

#include "core/render/renderer.h"
#include "core/runtime/files.h"
#include "core/runtime/text.h"
#include "core/ui/frame.h"
#include "core/ui/text.h"
#include "engine/core/core3d.h"
#include "engine/core/frame_loop.h"
#include "engine/host_api/desktop.h"
#include "engine/host_api/lookup.h"

namespace ui = tvc::imgui;

namespace {

/// Says what the end of the calling script's frame is to do about the UI.
void at_frame_end(tve::FrameLoop::ImGuiRender render) {
  const tve::Window3D* window = tve::find_window(0);
  if (window) tve::with_core([&](tve::Core3D& core) { core.frame_loop().set_imgui_frame_pending(*window, render); });
}

}  // namespace

int tve_imgui_init(int window) {
  return tve_imgui_init_v2(window, (tvc::utils::get_app_directory() + "imgui.ini").c_str());
}

int tve_imgui_init_v2(int window, const char* ini_filename) {
  return tve::with_renderer(window, [&](tvc::Renderer& renderer, tve::Window3D& found) {
    ui::set_clipboard_publisher([](const char* text) { tve_utils_clipboard_set_text(text); });
    return ui::init_v2(&renderer, found.get_render_window(), ini_filename);
  });
}

int tve_imgui_terminate(int window) {
  const int found = tve::with_renderer(window, [](tvc::Renderer& renderer, tve::Window3D& owner) {
    if (renderer.get_api_type() != tvc::API3D_OPENGL) renderer.wait_for_gpu(owner.get_renderer_gpu());
    ui::terminate(&renderer);
  });
  if (!found) ui::terminate(nullptr);
  return 1;
}

int tve_imgui_get_version(char* version) { return version && tvc::utils::copy_text(version, 128, ui::get_version()); }

void tve_imgui_frame_begin(int width, int height, int mouse_x, int mouse_y, bool left_button, bool right_button,
                           float dt) {
  tve_imgui_frame_begin_v2(width, height, mouse_x, mouse_y, left_button, right_button, 0, dt > 0 ? dt : 0.016f);
}

void tve_imgui_frame_begin_v2(int width, int height, int mouse_x, int mouse_y, bool left_button, bool right_button,
                              float mouse_wheel, float dt) {
  ui::frame_begin(width, height, mouse_x, mouse_y, left_button, right_button, mouse_wheel, dt);
  at_frame_end(ui::frame_finish);
}

void tve_imgui_frame_end() {
  ui::frame_end();
  // A host that makes the frame adds its own windows to it and draws it.
  const bool at_once = tve::with_renderer(0, [](tvc::Renderer& renderer, tve::Window3D& window) {
    return renderer.get_api_type() == tvc::API3D_VULKAN &&
           !tve::with_core([&](tve::Core3D& core) { return core.frame_loop().host_draws_ui(window); });
  });
  if (at_once) tve_imgui_frame_render();
}

void tve_imgui_frame_render() {
  if (tve::with_renderer(0, [](tvc::Renderer& renderer) { return ui::frame_render(&renderer); })) at_frame_end(nullptr);
}
