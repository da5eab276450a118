// The engine's side of a window: its renderer, and what is drawn with it.

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <new>
#include <utility>

#include "core/render/context_requests.h"
#include "core/render/renderer.h"
#include "core/runtime/system.h"
#include "core/runtime/text.h"
#include "core/ui/vector/contexts.h"
#include "core/ui/vector/facade.h"
#include "engine/host_api/screenshot.h"
#include "engine/host_api/tweak_bar.h"
#include "host/gl_report.h"
#include "host/host_window.h"
#include "host/messages.h"
#include "host/plugins.h"
#include "host/whole_files.h"

namespace host {
namespace {

using tvc::utils::format;

const tvc::vec4 kErrorColor{0.9f, 0.25f, 0.25f, 1};

/// Empty for the built-in OpenGL renderer, which serves every other type.
std::string renderer_plugin_file(const std::string& type) {
  if (type == "Vulkan2") return host_make_plugin_filename("plugin_tvc_vulkan2");
  if (type == "Vulkan") return host_make_plugin_filename("plugin_tvc_vulkan");
  return {};
}

const char* null_if_empty(const std::string& text) { return text.empty() ? nullptr : text.c_str(); }

}  // namespace

bool HostWindow::init_window3d() {
  const char* type = attributes_.renderer_type.c_str();
  if (!is_renderer_supported()) {
    init_error_ =
        format("Renderer (%s) is not supported - unable to initialize the 3d window %s.", type, name_.c_str());
    return false;
  }
  int shared_id = engine_.core3d_get_window3d_id(attributes_.shared_window.c_str());
  // Scripts can name the objects of any window, so one that names no other shares those of the first.
  if (shared_id == 0 && window_index_ > 0) shared_id = engine_.core3d_get_window3d_id_by_index(0);
  const char* why = "";
  try {
    window3d_id_ = engine_.core3d_create_window3d(describe(renderer_plugin_file(type)), shared_id);
  } catch (const std::bad_alloc&) {
    why = ": out of memory";  // as when the driver has taken what the process may have
  }
  if (window3d_id_ == 0) {
    const std::string reason = ": " + engine_.core3d_window3d_failure();
    if (!*why && reason.size() > 2) why = reason.c_str();
    // The older renderer of that name is a plug-in of its own, which does not come with the program.
    const std::string remedy = format(
        ": its renderer, %s, cannot be loaded (renderer_type=\"Vulkan2\" runs Vulkan "
        "with the renderer that comes with tarvon)",
        renderer_plugin_file(type).c_str());
    if (!*why && attributes_.renderer_type == "Vulkan") why = remedy.c_str();
    init_error_ = format("Unable to initialize the 3d window %s (renderer type: %s)%s%s.", name_.c_str(), type, why,
                         host_log_pointer(host_.log_file_path).c_str());
    return false;
  }

  engine_.core3d_connect_window3d_with_scene3d(window3d_id_, window_index_);
  renderer_ = engine_.core3d_get_renderer(window3d_id_);
  render_window_ = engine_.core3d_get_render_window(window3d_id_);
  renderer_gpu_ = engine_.core3d_get_renderer_gpu(window3d_id_);
  gpu_description_ = tvc::utils::view(renderer_->get_renderer_model());
  // The engine draws with the first GPU in place of one that is not there.
  if (attributes_.gpu_index > 0 && !renderer_->renderer_gpu_get_by_index(attributes_.gpu_index)) {
    host_report_failure(tvc::missing_gpu_text(attributes_.gpu_index, renderer_->get_api_name()) +
                        " (/gpu_index, or the scene's gpu_index).");
  }
  if (renderer_->get_api_type() == tvc::API3D_OPENGL) {
    set_up_opengl();
  } else {
    engine_.tracef("%s - demo started with a Vulkan context.", attributes_.caption.c_str());
    report_missing_vulkan_names();
  }
  api_version_ = tvc::utils::view(renderer_->get_api_version());
  return true;
}

void HostWindow::report_missing_vulkan_names() const {
  const size_t gpu = renderer_->renderer_gpu_get_by_index(attributes_.gpu_index) ? attributes_.gpu_index : 0;
  using enum tvc::VulkanList;
  const std::pair<tvc::VulkanList, const std::string&> lists[] = {
      {kInstanceLayers, attributes_.vulkan_instance_layers},
      {kInstanceExtensions, attributes_.vulkan_instance_extensions},
      {kDeviceLayers, attributes_.vulkan_device_layers},
      {kDeviceExtensions, attributes_.vulkan_device_extensions},
  };
  for (const auto& [list, names] : lists) {
    const std::string key(tvc::vulkan_list_name(list));
    for (const std::string& missing : tvc::vulkan_names_not_offered(*renderer_, list, names, gpu)) {
      host_report_failure(format("The window %s goes without %s (/vulkan_%s, or the scene's vulkan_%s).", name_.c_str(),
                                 missing.c_str(), key.c_str(), key.c_str()));
    }
  }
}

bool HostWindow::is_renderer_supported() const {
  const std::string& type = attributes_.renderer_type;
  if (type == "Vulkan" || type == "Vulkan2") return tvc::utils::check_vulkan_support();
  return type != "Direct3D12" || tvc::utils::check_d3d12_support();
}

tve::Window3DDesc HostWindow::describe(const std::string& renderer_file) const {
  const tve::WindowAttributes& a = attributes_;
  return {
      .renderer_file = null_if_empty(renderer_file),
      .display = display_.get(),
      .native_window = const_cast<unsigned long*>(&native_->id()),
      .width = a.width,
      .height = a.height,
      .color_bits = a.color_bits,
      .depth_bits = a.depth_bits,
      .msaa = a.msaa.c_str(),
      .gl_version_major = a.gl_version_major,
      .gl_version_minor = a.gl_version_minor,
      .flags = {.core_profile = a.gl_core_profile,
                .debug = a.gl_debug_profile,
                .forward_compatible = a.gl_forward_compatible,
                .no_error = a.gl_context_no_error,
                .robust = a.gl_context_robustness,
                .release_none = a.gl_context_release_none,
                .software_renderer = a.sw_renderer,
                .vsync = a.vsync},
      .gpu_index = a.gpu_index,
      .params = {.vulkan_instance_layers = null_if_empty(a.vulkan_instance_layers),
                 .vulkan_instance_extensions = null_if_empty(a.vulkan_instance_extensions),
                 .vulkan_device_layers = null_if_empty(a.vulkan_device_layers),
                 .vulkan_device_extensions = null_if_empty(a.vulkan_device_extensions),
                 .double_buffer = a.double_buffer,
                 .renderer_options = null_if_empty(a.renderer_options),
                 .vk_present_mode = static_cast<unsigned>(a.vk_present_mode),
                 .vk_max_concurrent_frames = static_cast<unsigned>(a.vk_max_concurrent_frames)},
  };
}

void HostWindow::set_up_opengl() {
  if (attributes_.gl_debug_profile) renderer_->init_debug_callback(nullptr, nullptr);
  int major = 0, minor = 0;
  renderer_->get_opengl_version(&major, &minor);
  engine_.tracef("%s - demo started with an OpenGL %s%d.%d context.", attributes_.caption.c_str(),
                 renderer_->is_opengl_es() ? "ES " : "", major, minor);
  // The renderer logs every version that it could not give; one that a switch asked for is named on the console too.
  const std::pair asked(attributes_.gl_version_major, std::max(attributes_.gl_version_minor, 0));
  if (host_.settings.gl_version_major > 0 && std::pair(major, minor) < asked) {
    host_report_failure(
        format("The window %s has OpenGL %d.%d, the newest that the driver gives, where %d.%d was "
               "asked for (/glmajor and /glminor, or the scene's gl_version_minor).",
               name_.c_str(), major, minor, asked.first, asked.second));
  }

  // Whatever the scene says: demos that want it switch it on from a script.
  if (renderer_->render_window_vsync(render_window_, false)) {
    engine_.tracef_debug("Window %s - VSYNC disabled (xxx_SwapInterval_xxx available).", name_.c_str());
  } else {
    engine_.tracef_debug("Window %s - Unable to set VSYNC, xxx_SwapInterval_xxx NOT available.", name_.c_str());
  }

  if (host_.settings.glinfo) {
    trace_full_gl_report(*renderer_, render_window_, display_.get());
  } else {
    trace_quick_gl_report(*renderer_, render_window_);
  }
  if (const int error = renderer_->get_opengl_error(false, nullptr)) {
    engine_.tracef_debug("Demo init 3D window - OpenGL error: 0x%X (%s).", error,
                         renderer_->opengl_error_code_to_str(error));
  }
}

void HostWindow::kill_window3d() {
  tve_twbar_terminate();
  engine_.core3d_kill_window3d(window3d_id_);
}

bool HostWindow::render_frame(double dt, bool present) {
  if (const Size size = pending_size_; size != client_size_) {
    engine_.core3d_update_window_size(window3d_id_, size.width, size.height);
    client_size_ = size;
  }
  if (!has_errors_ && !error_scene_) return engine_.core3d_render_frame_v3(window3d_id_, dt, present, true, true);
  if (error_scene_) {
    if (!engine_.core3d_render_frame_v3(window3d_id_, dt, false, true, true)) return false;
  } else if (!draw_error_screen()) {
    return false;
  }
  draw_error_text();
  return !present || engine_.core3d_display_window3d_framebuffer(window3d_id_);
}

/// The reason on the red screen, in lines that fit its width. The vector drawing of the process serves one window: it
/// is taken where it serves this one already, or where no other window can ask for it; Vulkan windows go without.
void HostWindow::draw_error_text() {
  namespace nvg = tvc::nvg;
  const std::string text = error_scene_ ? host_last_failure() : error_text_;
  if (text.empty() || renderer_->get_api_type() != tvc::API3D_OPENGL) return;
  const bool alone = engine_.core3d_get_num_window3d() == 1 && !tvc::g_nvg_initialized;
  if (!nvg::serves(renderer_) && !(alone && nvg::init(renderer_, true))) return;

  constexpr float kMargin = 16, kSize = 15, kLineHeight = 19;
  constexpr int kLeftTop = 1 | 8;
  const float width = static_cast<float>(client_size_.width) - 2 * kMargin;
  nvg::begin_frame(client_size_.width, client_size_.height, 1);
  nvg::text_prepare(kSize, "sans", kLeftTop);
  const auto fits = [&](const std::string& line) {
    float bounds[4] = {};
    nvg::text_bounds(0, 0, bounds, line.c_str());
    return bounds[2] - bounds[0] <= width;
  };
  float y = kMargin;
  std::string line;
  for (std::string_view rest = text; !rest.empty();) {
    const std::string word(tvc::utils::take_until(rest, ' '));
    const std::string longer = line.empty() ? word : line + ' ' + word;
    if (line.empty() || fits(longer)) {
      line = longer;
      continue;
    }
    nvg::text_render(1, 1, 1, 1, kMargin, y, line.c_str());
    y += kLineHeight;
    line = word;
  }
  nvg::text_render(1, 1, 1, 1, kMargin, y, line.c_str());
  nvg::end_frame();
}

bool HostWindow::draw_error_screen() {
  const bool vulkan = renderer_->get_api_type() == tvc::API3D_VULKAN;
  if (!engine_.core3d_apply_window3d_ctx(window3d_id_, true)) return false;
  if (vulkan) {
    renderer_->render_frame_begin(renderer_gpu_, render_window_);
    // This only sets the colour with which the render pass begins.
    renderer_->clear_color_buffer(kErrorColor);
    renderer_->vk_frame_command_buffer_begin(renderer_gpu_, true, true, false);
    renderer_->vk_frame_command_buffer_end(renderer_gpu_, true, true, false);
    renderer_->render_frame_end(renderer_gpu_, render_window_);
  } else {
    renderer_->set_viewport_scissor(renderer_gpu_, 0, 0, client_size_.width, client_size_.height);
    renderer_->clear_color_buffer(kErrorColor);
  }
  return true;
}

void HostWindow::host_take_screenshot() const {
  std::string folder = host_.settings.benchmark_screenshots_folder;
  if (folder.empty()) folder = host_.app_directory;
  // The name is put after the folder's as it stands, but a folder named without its closing slash is meant too.
  std::error_code unknown;
  if (!folder.ends_with('/') && std::filesystem::is_directory(folder, unknown)) folder += '/';
  // Windows that end in the same second each keep their own picture.
  const std::string path = claim_new_file(folder + "img_" + tvc::utils::date_to_str_v1(), ".bmp");
  const auto save = [&](const char* codec, bool flip) {
    return tve_do_screenshot_v5(window3d_id_, codec, path.c_str(), 0, 0, client_size_.width, client_size_.height, flip,
                                "bmp", "default");
  };
  if (!save("FreeImage", false) && !save("stb", renderer_->get_api_type() == tvc::API3D_OPENGL)) {
    std::remove(path.c_str());
    host_report_failure("Unable to write the screenshot " + path);
  }
}

}  // namespace host
