// The textures and GPU programs of DemoResources.

#include "core/render/gpu_program.h"
#include "core/render/gpu_program_mgr.h"
#include "core/render/renderer.h"
#include "core/render/texture_mgr.h"
#include "core/runtime/text.h"
#include "sdk/demos/demo.h"
#include "sdk/runtime/assets.h"
#include "sdk/runtime/console.h"

using namespace tvc;

float DemoResources::best_anisotropy() const {
  // Mesa's software filter visits every texel of a pixel's footprint, which makes a frame of fur take many minutes.
  const bool software = demo_.renderer_model.starts_with("llvmpipe") || demo_.renderer_model.starts_with("softpipe");
  return software ? 1 : 16;
}

Texture* DemoResources::texture_pool_get(size_t index) const {
  return index < texture_pool_.size() ? texture_pool_[index] : nullptr;
}

size_t DemoResources::texture_pool_get_available_index() const {
  return texture_pool_.size() < kTextureSlots ? texture_pool_.size() : kNoIndex;
}

Texture* DemoResources::keep(Texture* texture) {
  if (!texture) return nullptr;
  if (texture_pool_get_available_index() != kNoIndex) return texture_pool_.emplace_back(texture);
  TextureMgr::get()->release_resource(demo_.renderer, texture);
  return nullptr;
}

Texture* DemoResources::upload_and_keep(Texture* texture, bool mipmaps) {
  if (!texture) return nullptr;
  Renderer* renderer = demo_.renderer;
  texture->gen_mipmaps(mipmaps);
  texture->set_compression_format(nullptr);
  // The renderer says why it refuses one.
  if (!texture->upload(renderer, 0, false)) {
    TextureMgr::get()->release_resource(renderer, texture);
    return nullptr;
  }
  if (!keep(texture)) return nullptr;
  TextureMgr::get()->free_image_resource(texture);
  if (demo_.isgl()) {
    texture->bind(renderer, 0);
    texture->set_anisotropy(renderer, mipmaps ? best_anisotropy() : 1);
    texture->set_filtering_mode(renderer, mipmaps ? SAMPLER_FILTERING_TRILINEAR : SAMPLER_FILTERING_LINEAR);
  }
  return texture;
}

Texture* DemoResources::texture_pool_create_1d_rgba_u8(size_t width) {
  return keep(TextureMgr::get()->create_texture_1d(width, PIXEL_FORMAT_RGBA_U8, true));
}

Texture* DemoResources::texture_pool_create_2d_rgba_u8(size_t width, size_t height) {
  return keep(TextureMgr::get()->create_texture_2d(width, height, PIXEL_FORMAT_RGBA_U8, true));
}

Texture* DemoResources::texture_pool_create_2d_rgba_u8_from_memory(const unsigned char* data, size_t size,
                                                                   bool mipmaps) {
  return upload_and_keep(TextureMgr::get()->create_texture_2d_from_memory(data, size, false, PIXEL_FORMAT_RGBA_U8),
                         mipmaps);
}

Texture* DemoResources::texture_pool_create_2d_rgba_u8_from_file_v2(const char* path, bool mipmaps) {
  if (utils::is_empty(path)) return nullptr;
  return upload_and_keep(TextureMgr::get()->create_texture_2d_from_file(path, false, PIXEL_FORMAT_RGBA_U8), mipmaps);
}

Texture* DemoResources::texture_pool_create_2d_rgba_u8_from_file(const char* path) {
  return texture_pool_create_2d_rgba_u8_from_file_v2(path, true);
}

Texture* DemoResources::texture_pool_create_2d_rgba_u8_from_asset(const std::string& relative_path, bool mipmaps) {
  const std::optional<Bytes> file = qz_asset_read(relative_path);
  return file ? texture_pool_create_2d_rgba_u8_from_memory(file->data(), file->size(), mipmaps) : nullptr;
}

bool DemoResources::texture_upload_to_gpu(Texture* texture, bool mipmaps, float anisotropy,
                                          SAMPLER_FILTERING_MODE filtering) {
  if (!texture) return false;
  texture->gen_mipmaps(mipmaps);
  texture->set_anisotropy(nullptr, anisotropy);
  texture->set_filtering_mode(nullptr, filtering);
  return demo_.renderer->texture_load(demo_.renderer_gpu, texture->get_data_ptr(), 0) == 1;
}

GpuProgram* DemoResources::gpu_program_pool_get(size_t index) const {
  return index < gpu_program_pool_.size() ? gpu_program_pool_[index] : nullptr;
}

size_t DemoResources::gpu_program_pool_get_available_index() const {
  return gpu_program_pool_.size() < kGpuProgramSlots ? gpu_program_pool_.size() : kNoIndex;
}

GpuProgram* DemoResources::gpu_program_pool_create(const char* vs, const char* ps, const char* gs, const char* tcs,
                                                   const char* tes, const char* cs) {
  if (gpu_program_pool_get_available_index() == kNoIndex) return nullptr;
  GpuProgram* program =
      GpuProgramMgr::get()->create_gpu_program_from_shaders(demo_.renderer, vs, ps, gs, tcs, tes, cs, nullptr);
  return program ? gpu_program_pool_.emplace_back(program) : nullptr;
}

GpuProgram* DemoResources::gpu_program_create(const char* name, const char* vs, const char* ps, const char* gs,
                                              const char* tcs, const char* tes, const char* cs) {
  return gpu_program_named(name, gpu_program_pool_create(vs, ps, gs, tcs, tes, cs), {});
}

GpuProgram* DemoResources::gpu_program_named(const char* name, GpuProgram* program, const ProgramLog& shader_log) {
  if (!program) {
    qz_tracef("- GPU program [%s] : creation failed.", name);
    return nullptr;
  }
  program->set_name(name);
  return gpu_program_working(program, utils::format("GPU program [%s]", name), shader_log);
}

GpuProgram* DemoResources::gpu_program_working(GpuProgram* program, const std::string& label,
                                               const ProgramLog& shader_log) {
  if (!program) return nullptr;
  const bool valid = program->is_valid();
  if (!valid) {
    if (const char* log = program->get_shaders_info_log(); utils::is_empty(log)) {
      qz_tracef("- %s has errors", label.c_str());
    } else {
      qz_tracef("- %s error: %s", label.c_str(), log);
    }
  }
  // Binding builds what is left to build, and its log joins the others.
  const bool bound = valid && program->bind(demo_.renderer);
  if (bound) program->unbind(demo_.renderer);
  if (const char* log = program->get_shaders_info_log(); shader_log.title && !utils::is_empty(log)) {
    (shader_log.log_only ? qz_tracef : qz_printfln)("%s info log: %s", shader_log.title, log);
  }
  return bound ? program : nullptr;
}

GpuProgram* DemoResources::gpu_program_create_portable(const char* name, std::initializer_list<std::string_view> vs,
                                                       std::initializer_list<std::string_view> ps,
                                                       const ProgramLog& shader_log) {
  return gpu_program_named(name,
                           gpu_program_pool_create(glsl_vertex_stage(demo_.glsl_level, vs).c_str(),
                                                   glsl_pixel_stage(demo_.glsl_level, ps).c_str()),
                           shader_log);
}

VulkanMaterial* DemoResources::vulkan_material_create(const VulkanRecipe& recipe) {
  auto material = std::make_unique<VulkanMaterial>(demo_);
  if (const char* failed_step = material->build(recipe)) {
    qz_errorfln("%s : init failed (%s).", demo_.get_name(), failed_step);
    return nullptr;
  }
  return vulkan_materials_.emplace_back(std::move(material)).get();
}
