#include "core/kernel/aux.h"

#include "core/kernel/kernel.h"
#include "core/kernel/model_loading.h"
#include "core/render/gpu_program_data.h"
#include "core/render/renderer.h"
#include "core/runtime/plugin_mgr.h"

namespace tvc::aux {
namespace {

constexpr const char* kVulkanPlugin = "plugin_tvc_vulkan2";
constexpr const char* kReportsOff = "gpu_features_info_disabled";
constexpr const char* kReportsOn = "gpu_features_info_enabled";

Renderer* vulkan_renderer = nullptr;

int start_vulkan(Renderer& renderer, const char* options) {
  if (utils::contains(utils::view(options), kReportsOff)) {
    renderer.enable_gpu_features_info(false);
    renderer.enable_init_detailed_info(false);
  }
  if (utils::contains(utils::view(options), kReportsOn)) renderer.enable_gpu_features_info(true);
  if (renderer.get_api_type() != API3D_VULKAN) return 0;
  renderer.set_options(options);
  if (!renderer.initialize() || !renderer.start()) return 0;
  for (std::size_t i = 0; i < renderer.renderer_gpu_get_num(); ++i) {
    renderer.renderer_gpu_initialize(renderer.renderer_gpu_get_by_index(i), nullptr);
  }
  return 1;
}

}  // namespace

Ref<Model> load_model_from_file(const GeometryCoreAllocParams& params, const char* path, const char* model_dir,
                                const char* resource_dir, float scale) {
  return tvc::load_model_from_file(path, {&params, model_dir, resource_dir, nullptr, scale});
}

Ref<Model> load_model_from_file_lib3ds(const GeometryCoreAllocParams& params, const char* path, const char* model_dir,
                                       const char* resource_dir) {
  return load_model_from_file_v2(kLoader3ds, path, {&params, model_dir, resource_dir});
}

Ref<Model> load_model_from_file_obj(const GeometryCoreAllocParams& params, const char* path, const char* model_dir,
                                    const char* resource_dir) {
  return tvc::load_model_from_file_obj(path, {&params, model_dir, resource_dir});
}

Ref<Model> load_model_from_file_fbx(const GeometryCoreAllocParams& params, const char* path, const char* model_dir,
                                    const char* resource_dir) {
  return load_model_from_file_v2(kLoaderFbx, path, {&params, model_dir, resource_dir});
}

void shadow_mapping_compute_texture_matrix(const mat4& light_projection, const mat4& light_view,
                                           const mat4* camera_view, GpuProgramData* program, const char* uniform_name,
                                           mat4* out) {
  const mat4 bias = mat4().init_scale(0.5f, 0.5f, 1).set_translate(0.5f, 0.5f, 0);
  mat4 matrix = bias * light_projection * light_view;
  if (camera_view) matrix *= camera_view->inversed();
  if (program) program->set_uniform_4x4f(uniform_name ? uniform_name : "TVC_TextureMatrix", matrix.ptr());
  if (out) *out = matrix;
}

int vk_init(const char* options) {
  if (vulkan_renderer) return 1;
  Plugin* plugin = Kernel::get()->load_plugin(PluginMgr::file_name_of(kVulkanPlugin).c_str(), true, true);
  if (!plugin) return 0;
  if (plugin->get_type() != PLUGIN_TYPE_RENDERER) {
    Kernel::get()->unload_plugin(plugin);
    return 0;
  }
  vulkan_renderer = static_cast<Renderer*>(plugin);
  // Its one owner is here: stopping all plug-ins passes it over, and vk_cleanup's unloading stops it.
  vulkan_renderer->stop_enable(false);
  if (start_vulkan(*vulkan_renderer, options)) return 1;
  vk_cleanup();
  return 0;
}

Plugin* vk_get_renderer() {
  vk_init(nullptr);
  return vulkan_renderer;
}

Plugin* vk_get_renderer2() {
  vk_init(kReportsOff);
  return vulkan_renderer;
}

int vk_cleanup() {
  Renderer* renderer = std::exchange(vulkan_renderer, nullptr);
  if (!renderer) return 1;
  for (std::size_t i = 0; i < renderer->renderer_gpu_get_num(); ++i) {
    renderer->renderer_gpu_cleanup(renderer->renderer_gpu_get_by_index(i), nullptr);
  }
  // It was loaded as a renderer of its own, so this is the last reference: its unloading stops and terminates it.
  Kernel::get()->unload_plugin(renderer);
  return 1;
}

}  // namespace tvc::aux
