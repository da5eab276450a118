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
    qz_printfln("ERROR: unable to initialize the %s renderer.", renderer.get_api_name());
    return false;
  }
  context.render_window = renderer.render_window_create();
  renderer.vk_set_max_concurrent_frames(vk_max_concurrent_frames);
  if (!renderer.renderer_gpu_get_by_index(request.gpu_index)) {
    if (request.gpu_index != 0) {
      qz_printfln("%s.", tvc::missing_gpu_text(request.gpu_index, renderer.get_api_name()).c_str());
    }
    request.gpu_index = 0;
  }

  if (renderer.render_window_initialize(context.render_window, &request, nullptr) &&
      renderer.render_window_bind(context.render_window, true) && renderer.start()) {
    context.gpu = renderer.renderer_gpu_get_by_index(request.gpu_index);
  }
  if (!context.gpu || !renderer.renderer_gpu_initialize(context.gpu, context.render_window)) {
    qz_printfln("ERROR: unable to start %s on this display.", renderer.get_api_name());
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
    qz_println("ERROR: unable to load the renderer.");
    return false;
  }
  if (start_renderer(*this, request, vk_max_concurrent_frames)) return true;
  close_context();
  return false;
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
