#include "host/wait_screen.h"

#include <algorithm>

#include "core/drawables/font.h"
#include "core/kernel/kernel.h"
#include "core/render/render_window.h"
#include "core/render/renderer.h"

namespace host {
namespace {

constexpr int kBarHeight = 20;
constexpr int kTextX = 10;
constexpr int kTextY = 20;
/// The processor is needed for loading.
constexpr int kPauseMs = 20;

}  // namespace

WaitScreen::WaitScreen(const Host& host, const tve::WindowAttributes& window, size_t index, unsigned long x_window)
    : host_(host), window_(window), index_(index), x_window_(x_window), thread_([this](const std::stop_token& stop) {
        run(stop);
      }) {}

void WaitScreen::run(const std::stop_token& stop) const {
  const tvc::x11::Connection display = tvc::x11::open_display(host_.settings.x_display_name);
  tvc::Renderer* renderer = display ? tvc::Kernel::get()->load_core_opengl_renderer_plugin(true) : nullptr;
  if (!renderer) return;

  const tvc::RenderWindowData data{.display = display.get(),
                                   .window_handle = &x_window_,
                                   .width = window_.width,
                                   .height = window_.height,
                                   .stencil_bits = 0,
                                   .msaa = window_.msaa};
  renderer->initialize();
  tvc::RenderWindow* surface = renderer->render_window_create();
  if (renderer->render_window_initialize(surface, &data, nullptr) && renderer->render_window_bind(surface, true) &&
      renderer->start()) {
    renderer->render_window_vsync(surface, window_.vsync);
    tvc::Font font;
    font.set_viewport_info(0, 0, window_.width, window_.height);
    while (!stop.stop_requested()) {
      draw(*renderer, surface, font);
      tvc::utils::thread_sleep(kPauseMs);
    }
    font._cleanup(renderer);
  }
  renderer->render_window_cleanup(surface);
  renderer->render_window_kill(surface);
  // The last reference: the plug-in manager stops and terminates the renderer.
  tvc::Kernel::get()->unload_plugin(renderer);
}

void WaitScreen::draw(tvc::Renderer& renderer, tvc::RenderWindow* surface, tvc::Font& font) const {
  renderer.set_viewport(nullptr, 0, 0, window_.width, window_.height);
  renderer.clear_color_buffer(0, 0, 0, 1);

  if (const float percent = host_.engine.core3d_get_window3d_progress_bar_percent_by_index(index_); percent > 0) {
    const int length = static_cast<int>(static_cast<float>(window_.width) * std::min(percent, 100.0f) / 100);
    renderer.set_scissor_state(true);
    renderer.set_scissor(nullptr, 0, (window_.height - kBarHeight) / 2, length, kBarHeight);
    renderer.clear_color_buffer(1, 0, 0, 1);
    renderer.set_scissor_state(false);
  }

  std::string text(tvc::utils::view(host_.engine.core3d_get_window3d_progress_bar_caption_by_index(index_)));
  if (text.empty()) text = window_.caption + " - loading and initializing in progress...";
  font.bitmap_font_linux_render(&renderer, surface, kTextX, kTextY, 1, 1, 0, 1, text.c_str(), text.size());
  renderer.render_window_display_framebuffer(nullptr, surface);
}

}  // namespace host
