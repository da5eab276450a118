#include "engine/host_api/screenshot.h"

#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/text.h"
#include "engine/core/core3d.h"
#include "engine/core/demo_files.h"
#include "engine/core/frame_loop.h"
#include "engine/host_api/lookup.h"

using namespace tve;
using tvc::Renderer;
using tvc::TextureMgr;

namespace {

constexpr const char* kDefaultFormat = "jpg";
constexpr const char* kDefaultOptions = "quality_80";

/// `action(Renderer&)` once the UI frame that the script has ended is drawn, so that the picture holds it.
template <typename Action>
int with_ui_drawn(int window, Action action) {
  return with_renderer(window, [&](Renderer& renderer, Window3D& found) {
    with_core([&](Core3D& core) { core.frame_loop().render_imgui_frame_now(found); });
    return action(renderer);
  });
}

}  // namespace

int tve_do_screenshot(int window, const char* filename, bool absolute_path) {
  if (tvc::utils::is_empty(filename)) return 0;
  return with_renderer(window, [&](Renderer& renderer) {
    const std::string path = Kernel::get()->get_core3d()->demo_files().path_of(filename, absolute_path);
    return tve_do_screenshot_v2(window, path.c_str(), renderer.get_api_type() == tvc::API3D_OPENGL);
  });
}

int tve_do_screenshot_v2(int window, const char* filename, bool flip) {
  if (tvc::utils::is_empty(filename)) return 0;
  return with_ui_drawn(window, [&](Renderer& renderer) {
    return TextureMgr::get()->do_screenshot(&renderer, filename, flip, kDefaultFormat, kDefaultOptions);
  });
}

int tve_do_screenshot_v3(int window, const char* filename, int x, int y, int width, int height, bool flip) {
  return tve_do_screenshot_v4(window, filename, x, y, width, height, flip, kDefaultFormat, kDefaultOptions);
}

int tve_do_screenshot_v4(int window, const char* filename, int x, int y, int width, int height, bool flip,
                         const char* format, const char* options) {
  return with_ui_drawn(window, [&](Renderer& renderer) {
    return TextureMgr::get()->do_screenshot_v2(&renderer, filename, x, y, width, height, flip, format, options);
  });
}

int tve_do_screenshot_v5(int window, const char* codec, const char* filename, int x, int y, int width, int height,
                         bool flip, const char* format, const char* options) {
  return with_ui_drawn(window, [&](Renderer& renderer) {
    return TextureMgr::get()->do_screenshot_v3(&renderer, codec, filename, x, y, width, height, flip, format, options);
  });
}

int tve_do_screenshot_v6(int window, const char* codec, const char* filename, int x, int y, int width, int height,
                         bool flip, const char* format, const char* options) {
  return with_ui_drawn(window, [&](Renderer& renderer) {
    return TextureMgr::get()->do_screenshot_v4(&renderer, codec, filename, x, y, width, height, flip, format, options);
  });
}

int tve_screenshot_stop_image_saving_thread(int window) {
  return with_window(window, [](Window3D&) { TextureMgr::get()->screenshot_stop_image_saving_thread(); });
}

int tve_screenshot_threaded_get_stats(size_t* saved, size_t* queued) {
  put(saved, TextureMgr::get()->screenshot_get_num_image_saved());
  put(queued, TextureMgr::get()->screenshot_get_image_queue_size());
  return 1;
}

int tve_screenshot_reset_num_image_saved_counter() {
  TextureMgr::get()->screenshot_reset_num_image_saved_counter();
  return 1;
}
