// A renderer plug-in that stands in for what no driver here has: ray tracing, mesh shaders and
// Direct3D. Each such call becomes the log line "> operation arguments".

#include <sstream>
#include <string>

#include "core/math/mat4.h"
#include "core/render/inert_renderer.h"
#include "core/runtime/log.h"

namespace {

using namespace tvc;

template <typename... Values>
int say(const Values&... values) {
  std::ostringstream line;
  ((line << ' ' << values), ...);
  tracef(">%s;", line.str().c_str());
  return 1;
}

/// Where a transform takes the point (1, 1, 1).
std::string moved(const mat4& transform) {
  const vec3 point = transform.transform_point({1, 1, 1});
  return utils::format("(%.1f %.1f %.1f)", point.x, point.y, point.z);
}

class LoggingRenderer : public InertRenderer {
 public:
  LoggingRenderer() { set_type(PLUGIN_TYPE_RENDERER); }

  int stop() override { return say("stop") && InertRenderer::stop(); }
  int terminate() override { return say("terminate") && InertRenderer::terminate(); }

  int render_window_initialize(RenderWindow*, const RenderWindowData*, RenderWindow*) override { return 1; }
  int render_window_bind(RenderWindow*, bool) override { return 1; }
  int renderer_gpu_initialize(RendererGpu*, RenderWindow*) override { return 1; }
  // Every texture is taken, as a GPU takes a small one: a texture that the renderer refuses is not made.
  int texture_load(RendererGpu*, TextureData*, size_t) override { return 1; }

  int gpu_program_load_shader_from_memory(GpuProgramData*, GPU_SHADER_TYPE stage, const char* text, size_t) override {
    return say("glsl", stage, text);
  }
  int gpu_program_load_spirv_shader_from_memory(GpuProgramData*, GPU_SHADER_TYPE stage, const unsigned char*,
                                                size_t size) override {
    return say("spirv", stage, size);
  }
  int gpu_program_load_shader_from_memory_v2(GpuProgramData*, GPU_SHADER_TYPE stage, const char* text, size_t,
                                             const char* entry_point) override {
    return say("hlsl", stage, text, entry_point);
  }
  int gpu_program_load_shader_module_from_memory(RendererGpu*, GpuProgramData*, GPU_SHADER_TYPE stage, const void*,
                                                 size_t size, const char* entry_point) override {
    return say("module", stage, size, entry_point);
  }
  void draw_mesh_tasks(RendererGpu*, unsigned first, unsigned count) override { say("tasks", first, count); }

  int raytracing_tlas_add_instance_data(size_t id, const mat4& transform, unsigned blas, unsigned offset,
                                        unsigned mask) override {
    say("add", id, moved(transform), blas, offset, mask);
    return 42;
  }
  int raytracing_tlas_update_instance_transform(size_t id, unsigned instance, const mat4& transform) override {
    return say("move", id, instance, moved(transform));
  }
  int vk_raytracing_build_tlas(size_t id, bool update) override { return say("tlas", id, update); }
  int vk_raytracing_raytrace(GpuCommandList* list, size_t id, unsigned width, unsigned height, GpuRenderTarget* target,
                             size_t index) override {
    return say("trace", list != nullptr, id, width, height, target != nullptr, index);
  }
  int gpu_render_target_copy_from_raytracing_storage_image(GpuRenderTarget*, size_t index, size_t id) override {
    return say("copy", index, id);
  }
  int descriptorset_add_resource_storage_image(int set, int image, TextureData* texture, GpuRenderTarget* target,
                                               size_t index, size_t binding, int stages) override {
    return say("storage", set, image, texture != nullptr, target != nullptr, index, binding, stages);
  }
  int descriptorset_create(RendererGpu*) override { return say("set"); }
  void descriptorset_push_constants(GpuCommandList*, int set, const void*, size_t size, size_t offset,
                                    int stages) override {
    say("push", set, size, offset, stages);
  }
  int vk_create_storage_image(RendererGpu*, unsigned width, unsigned height, PIXEL_FORMAT) override {
    return say("image", width, height);
  }
  GpuCommandList* command_list_create(RendererGpu*, int type) override {
    say("list", type);
    return nullptr;
  }
  int enable_all_gpu_bugfixes(const char* gpu_name, bool on) override { return say("fixes", gpu_name, on); }
  // Longer than the 127 characters that scripts and hosts are given
  void glx_get_renderer_info_str(int code, char* out) override {
    if (code == 1) std::string(300, 'x').copy(out, 300);
  }
  TextureSampler* sampler_create(RendererGpu*, SAMPLER_FILTERING_MODE filtering, SAMPLER_ADDRESSING_MODE addressing,
                                 float anisotropy, size_t) override {
    say("sampler", filtering, addressing, anisotropy);
    return nullptr;
  }
};

}  // namespace

tvc::Plugin* tvc_plugin_create() { return new LoggingRenderer; }

void tvc_plugin_destroy(tvc::Plugin* plugin) { delete plugin; }
