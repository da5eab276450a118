#include "engine/host_api/demo_library.h"

#include "core/interfaces/demo_library.h"
#include "core/render/texture.h"
#include "core/runtime/data_library.h"
#include "core/runtime/files.h"
#include "core/scene/camera.h"
#include "engine/host_api/bridge.h"
#include "engine/host_api/demo_files.h"
#include "engine/host_api/progress_bar.h"
#include "engine/host_api/texture_loading.h"

using namespace tve;

namespace {

using tvc::DemoLibPlugin;
using Library = Bridge<DemoLibPlugin, PluginKind::kDemoLib, Access::kIfLoaded>;
using LoadingLibrary = Bridge<DemoLibPlugin, PluginKind::kDemoLib, Access::kLoad>;

void offer_progress_bar(DemoLibPlugin& library) {
  library.set_progress_callbacks(tve_utils_progress_bar_set_params, tve_utils_progress_bar_inc, nullptr);
}

/// How many devices of a platform take part: those that the script chose, or else all.
size_t choose_devices(DemoLibPlugin& library, size_t platform) {
  size_t count = 0;
  library.julia4d_cl_device_indices_get_count(platform, &count);
  if (count > 0) return count;
  library.julia4d_get_num_cl_devices(platform, &count);
  library.julia4d_cl_device_indices_init(platform, count);
  return count;
}

void give_device_a_texture(DemoLibPlugin& library, Window3D& window, size_t platform, size_t position, size_t width,
                           size_t height) {
  int id = 0;
  if (!tve_texture_create_2d(window.getid(), &id, width, height, tvc::PIXEL_FORMAT_RGBA_U8, false)) return;
  size_t device = position;
  library.julia4d_cl_device_indices_get_value(platform, position, &device);
  library.julia4d_set_cl_device_texture(platform, device, find<tvc::Texture>(window, id));
}

}  // namespace

tvc::Plugin* tve_demolib_get_plugin() { return LoadingLibrary::plugin(); }

int tve_demolib_pyrotex_init(int window, size_t width, size_t height, int setting_1, int setting_2, float setting_3,
                             const char* file, bool absolute_path, float setting_4, float setting_5, int setting_6,
                             float progress) {
  return LoadingLibrary::with_window(window, [&](DemoLibPlugin& library, Window3D& w) {
    tvc::Renderer* renderer = w.get_renderer();
    offer_progress_bar(library);
    library.pyrotex_configure(width, height, setting_1, setting_2, setting_3);
    tve_utils_progress_bar_inc(0.1 * progress, "Pyrotex - initializing...");
    if (file && !library.pyrotex_load(renderer, demo_path(file, absolute_path).c_str())) return 0;
    if (!library.pyrotex_init_stage_1(renderer, 0.5f * progress)) return 0;
    if (!library.pyrotex_init_stage_2(renderer, 0.3 * progress)) return 0;
    tve_utils_progress_bar_inc(0.1 * progress, nullptr);
    if (!library.pyrotex_finish_init(renderer) || !library.pyrotex_set_params(setting_6, setting_4, setting_5))
      return 0;
    tve_utils_progress_bar_inc(10, "Pyrotex - initialization done");
    return 1;
  });
}

int tve_demolib_pyrotex_render(int window, float value, int camera) {
  return Library::with_window(window, [&](DemoLibPlugin& library, Window3D& w) {
    library.pyrotex_render(w.get_renderer(), find<tvc::Camera>(w, camera), value);
  });
}

int tve_demolib_pyrotex_cleanup(int window) {
  return with_renderer(
      window, [](tvc::Renderer& renderer) { return Library::call(&DemoLibPlugin::pyrotex_cleanup, &renderer); });
}

int tve_demolib_julia4d_cleanup(int window) {
  return with_renderer(
      window, [](tvc::Renderer& renderer) { return Library::call(&DemoLibPlugin::julia4d_cleanup, &renderer); });
}

int tve_demolib_julia4d_init_from_file(int window, size_t platform, size_t width, size_t height, const char* file,
                                       int absolute_path, int option, int texture, float progress) {
  const std::optional<tvc::Bytes> bytes = read_demo_file(file, absolute_path);
  const std::string source(bytes ? tvc::as_text(*bytes) : "");
  return bytes ? tve_demolib_julia4d_init_from_memory(window, platform, width, height, source.c_str(), source.size(),
                                                      option, texture, progress)
               : 0;
}

int tve_demolib_julia4d_init_from_dynlib(int window, size_t platform, size_t width, size_t height, const char* file,
                                         bool absolute_path, const char* entry, int option, int texture,
                                         float progress) {
  if (tvc::utils::is_empty(file)) return 0;
  const tvc::DynamicLibrary data(demo_path(file, absolute_path));
  const tvc::ByteView source = tvc::data_library_entry(data, entry);
  return tve_demolib_julia4d_init_from_memory(window, platform, width, height,
                                              reinterpret_cast<const char*>(source.data()), source.size(), option,
                                              texture, progress);
}

int tve_demolib_julia4d_init_from_memory(int window, size_t platform, size_t width, size_t height, const char* source,
                                         size_t size, int option, int texture, float progress) {
  if (!source || size == 0) return 0;
  return LoadingLibrary::with_window(window, [&](DemoLibPlugin& library, Window3D& w) {
    size_t num_platforms = 0;
    if (!library.julia4d_cl_start()) return 0;
    library.julia4d_get_num_cl_platforms(&num_platforms);
    if (platform >= num_platforms) return 0;
    const size_t num_devices = choose_devices(library, platform);
    auto* target = find<tvc::Texture>(w, texture);
    for (size_t i = 0; !target && i < num_devices; ++i) give_device_a_texture(library, w, platform, i, width, height);
    tve_utils_progress_bar_inc(0.2f * progress, "Julia4D - initializing...");
    offer_progress_bar(library);
    return library.julia4d_init(w.get_renderer(), w.get_render_window(), platform, width, height, source, size,
                                option != 0, target, 0.8f * progress);
  });
}

int tve_demolib_julia4d_compute(int window, float value, int texture) {
  return Library::with_window(window, [&](DemoLibPlugin& library, Window3D& w) {
    return library.julia4d_compute(w.get_renderer(), find<tvc::Texture>(w, texture), value);
  });
}

int tve_demolib_julia4d_get_num_cl_platforms(int, size_t* count) {
  return Library::call(&DemoLibPlugin::julia4d_get_num_cl_platforms, count);
}

int tve_demolib_julia4d_get_cl_platform_name(int, size_t platform, char* name) {
  return Library::call(&DemoLibPlugin::julia4d_get_cl_platform_name, platform, name);
}

int tve_demolib_julia4d_cl_get_num_devices_by_type(int, size_t platform, int type, size_t* count) {
  return Library::call(&DemoLibPlugin::julia4d_cl_get_num_devices_by_type, platform, type, count);
}

int tve_demolib_julia4d_get_num_cl_devices(int, size_t platform, size_t* count) {
  return Library::call(&DemoLibPlugin::julia4d_get_num_cl_devices, platform, count);
}

int tve_demolib_julia4d_cl_get_device_type(int, size_t platform, size_t device, int* type) {
  return Library::call(&DemoLibPlugin::julia4d_cl_get_device_type, platform, device, type);
}

int tve_demolib_julia4d_get_cl_device_name(int, size_t platform, size_t device, char* name) {
  return Library::call(&DemoLibPlugin::julia4d_get_cl_device_name, platform, device, name);
}

int tve_demolib_julia4d_get_cl_device_config(int, size_t platform, size_t device, size_t* first, size_t* second) {
  return Library::call(&DemoLibPlugin::julia4d_get_cl_device_config, platform, device, first, second);
}

int tve_demolib_julia4d_get_cl_device_texture_id(int, size_t platform, size_t device, int* texture) {
  return Library::call(&DemoLibPlugin::julia4d_get_cl_device_texture_id, platform, device, texture);
}

int tve_demolib_julia4d_cl_device_indices_init(int, size_t platform, size_t count) {
  return Library::call(&DemoLibPlugin::julia4d_cl_device_indices_init, platform, count);
}

int tve_demolib_julia4d_cl_device_indices_set_value(int, size_t platform, size_t position, size_t device) {
  return Library::call(&DemoLibPlugin::julia4d_cl_device_indices_set_value, platform, position, device);
}

int tve_demolib_julia4d_cl_device_indices_get_value(int, size_t platform, size_t position, size_t* device) {
  return Library::call(&DemoLibPlugin::julia4d_cl_device_indices_get_value, platform, position, device);
}

int tve_demolib_julia4d_set_current_cl_platform(size_t platform) {
  return Library::call(&DemoLibPlugin::julia4d_set_current_cl_platform, platform);
}

int tve_demolib_julia4d_update_render_params(int setting_1, int setting_2, int setting_3, int setting_4,
                                             float setting_5, int setting_6) {
  return Library::call(&DemoLibPlugin::julia4d_update_render_params, setting_1, setting_2, setting_3, setting_4,
                       setting_6, setting_5);
}

int tve_demolib_julia4d_update_global_params(int setting, int option) {
  return Library::call(&DemoLibPlugin::julia4d_update_global_params, setting, option != 0);
}

int tve_demolib_julia4d_update_device_params(size_t device, const float* four_values, float value) {
  return Library::call(&DemoLibPlugin::julia4d_update_device_params, device, four_values, value);
}

int tve_demolib_julia4d_update_light_params(const float* three_values) {
  return Library::call(&DemoLibPlugin::julia4d_update_light_params, three_values);
}

int tve_demolib_julia4d_update_camera_params(const float* first_vector, const float* second_vector) {
  return Library::call(&DemoLibPlugin::julia4d_update_camera_params, first_vector, second_vector);
}

int tve_demolib_julia4d_update_mu_params(const float* mu) {
  return Library::call(&DemoLibPlugin::julia4d_update_mu_params, mu);
}
