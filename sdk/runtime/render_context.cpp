#include "sdk/runtime/render_context.h"

#include "core/kernel/kernel.h"
#include "core/render/context_requests.h"
#include "core/render/render_window.h"
#include "core/render/renderer.h"
#include "sdk/runtime/console.h"
#include "sdk/runtime/globals.h"

namespace {

tvc::Renderer* load_renderer(const std::string& plugin_file) {
  tvc::Kernel& kernel = *tvc::Kernel::get();
  if (plugin_file.empty()) return kernel.load_core_opengl_renderer_plugin(true);

  tvc::Plugin* plugin = kernel.load_plugin(plugin_file.c_str(), /*force_new=*/true, /*use_search_path=*/true);
  if (plugin && plugin->get_type() == tvc::PLUGIN_TYPE_RENDERER) return static_cast<tvc::Renderer*>(plugin);
  if (plugin) kernel.unload_plugin(plugin);
  return nullptr;
}

bool start_renderer(QZ_RenderContext& context, tvc::RenderWindowData& request, int vk_max_concurrent_frames) {
  tvc::Renderer& renderer = *context.renderer;
  if (QZ.vulkan_enable_validation_layer) renderer.set_options("vulkan_enable_validation_layer");
  if (renderer.initialize() != 1) {
    qz_errorfln("ERROR: unable to initialize the %s renderer.", renderer.get_api_name());
    return false;
  }
  context.render_window = renderer.render_window_create();
  renderer.vk_set_max_concurrent_frames(vk_max_concurrent_frames);
  qz_name_what_the_renderer_lacks(renderer, request.gpu_index);
  if (!renderer.renderer_gpu_get_by_index(request.gpu_index)) request.gpu_index = 0;

  tvc::set_context_refusal("");
  if (renderer.render_window_initialize(context.render_window, &request, nullptr) &&
      renderer.render_window_bind(context.render_window, true) && renderer.start()) {
    context.gpu = renderer.renderer_gpu_get_by_index(request.gpu_index);
  }
  if (!context.gpu || !renderer.renderer_gpu_initialize(context.gpu, context.render_window)) {
    qz_errorfln("ERROR: unable to start %s on this display.", renderer.get_api_name());
    std::string reason =
        tvc::vulkan_window_size_failure(renderer, context.gpu, request.gpu_index, request.width, request.height);
    if (reason.empty()) reason = tvc::context_refusal();
    if (!reason.empty()) qz_errorfln("The window cannot be drawn: %s.", reason.c_str());
    return false;
  }
  renderer.renderer_gpu_set_current(context.gpu);
  return true;
}

}  // namespace

bool QZ_RenderContext::open_context(const std::string& plugin_file, tvc::RenderWindowData request,
                                    int vk_max_concurrent_frames) {
  renderer = load_renderer(plugin_file);
  if (!renderer) {
    qz_error("ERROR: unable to load the renderer.");
    return false;
  }
  if (start_renderer(*this, request, vk_max_concurrent_frames)) return true;
  close_context();
  return false;
}

void qz_name_what_the_renderer_lacks(tvc::Renderer& renderer, size_t gpu_index, const std::string* lists,
                                     std::string_view renderer_options) {
  const bool there = renderer.renderer_gpu_get_by_index(gpu_index) != nullptr;
  if (!there && gpu_index != 0) qz_errorfln("%s.", tvc::missing_gpu_text(gpu_index, renderer.get_api_name()).c_str());
  if (renderer.get_api_type() != tvc::API3D_VULKAN) return;
  const size_t gpu = there ? gpu_index : 0;
  const bool scene_validation = renderer_options.find("vulkan_enable_validation_layer") != std::string_view::npos;
  // The renderer asks for the validation layer, or an older one of that kind, where it is installed.
  bool validation = !QZ.vulkan_enable_validation_layer && !scene_validation;
  for (size_t i = 0; i < renderer.vk_instance_get_num_layers(0) && !validation; ++i) {
    validation = std::string_view(renderer.vk_instance_get_layer_name(0, i)).ends_with("_validation");
  }
  if (!validation) {
    for (const std::string& missing : tvc::vulkan_names_not_offered(renderer, tvc::VulkanList::kInstanceLayers,
                                                                    "VK_LAYER_KHRONOS_validation", gpu)) {
      qz_errorfln("The run goes without %s (%s).", missing.c_str(),
                  QZ.vulkan_enable_validation_layer ? "--vk-debug" : "the scene's renderer_options");
    }
  }
  if (!lists) return;
  using enum tvc::VulkanList;
  for (const tvc::VulkanList list : {kInstanceLayers, kInstanceExtensions, kDeviceLayers, kDeviceExtensions}) {
    const std::string key(tvc::vulkan_list_name(list));
    for (const std::string& missing :
         tvc::vulkan_names_not_offered(renderer, list, lists[static_cast<int>(list)], gpu)) {
      qz_errorfln("The demo goes without %s (the scene's vulkan_%s).", missing.c_str(), key.c_str());
    }
  }
}

bool QZ_RenderContext::close_context() {
  if (!renderer) return false;
  if (gpu) {
    renderer->renderer_gpu_cleanup(gpu, render_window);
    renderer->renderer_gpu_kill(gpu);
  }
  if (render_window) {
    renderer->render_window_cleanup(render_window);
    renderer->render_window_kill(render_window);
  }
  tvc::Kernel::get()->unload_plugin(renderer);  // The last reference: this also stops and terminates it.
  *this = {};
  return true;
}
