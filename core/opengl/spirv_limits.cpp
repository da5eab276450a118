#include "core/opengl/spirv_limits.h"

#include <GL/glext.h>

namespace tvc::gl {

spirv::Limits spirv_limits(const std::function<int(GLenum)>& get) {
  const auto limit = [&](GLenum name, const char* text) {
    const int value = get(name);
    return value > 0 ? spirv::Limit{static_cast<std::uint64_t>(value), text} : spirv::Limit{};
  };
  spirv::Limits limits;
  const auto stage = [&](GPU_SHADER_TYPE stage, spirv::Limit input, spirv::Limit output) {
    limits.stages[stage].input_components = input;
    limits.stages[stage].output_components = output;
  };
  limits.stages[GPU_SHADER_VERTEX].input_locations = limit(GL_MAX_VERTEX_ATTRIBS, "GL_MAX_VERTEX_ATTRIBS");
  stage(GPU_SHADER_VERTEX, {}, limit(GL_MAX_VARYING_COMPONENTS, "GL_MAX_VARYING_COMPONENTS"));
  stage(GPU_SHADER_TESS_CONTROL, limit(GL_MAX_TESS_CONTROL_INPUT_COMPONENTS, "GL_MAX_TESS_CONTROL_INPUT_COMPONENTS"),
        limit(GL_MAX_TESS_CONTROL_OUTPUT_COMPONENTS, "GL_MAX_TESS_CONTROL_OUTPUT_COMPONENTS"));
  stage(GPU_SHADER_TESS_EVAL, limit(GL_MAX_TESS_EVALUATION_INPUT_COMPONENTS, "GL_MAX_TESS_EVALUATION_INPUT_COMPONENTS"),
        limit(GL_MAX_TESS_EVALUATION_OUTPUT_COMPONENTS, "GL_MAX_TESS_EVALUATION_OUTPUT_COMPONENTS"));
  stage(GPU_SHADER_GEOMETRY, limit(GL_MAX_GEOMETRY_INPUT_COMPONENTS, "GL_MAX_GEOMETRY_INPUT_COMPONENTS"),
        limit(GL_MAX_GEOMETRY_OUTPUT_COMPONENTS, "GL_MAX_GEOMETRY_OUTPUT_COMPONENTS"));
  stage(GPU_SHADER_PIXEL, limit(GL_MAX_VARYING_COMPONENTS, "GL_MAX_VARYING_COMPONENTS"), {});
  limits.stages[GPU_SHADER_PIXEL].output_locations = limit(GL_MAX_DRAW_BUFFERS, "GL_MAX_DRAW_BUFFERS");

  limits.clip_distances = limit(GL_MAX_CLIP_DISTANCES, "GL_MAX_CLIP_DISTANCES");
  limits.cull_distances = limit(GL_MAX_CULL_DISTANCES, "GL_MAX_CULL_DISTANCES");
  limits.combined_clip_and_cull_distances =
      limit(GL_MAX_COMBINED_CLIP_AND_CULL_DISTANCES, "GL_MAX_COMBINED_CLIP_AND_CULL_DISTANCES");
  limits.uniform_block_bytes = limit(GL_MAX_UNIFORM_BLOCK_SIZE, "GL_MAX_UNIFORM_BLOCK_SIZE");
  limits.storage_block_bytes = limit(GL_MAX_SHADER_STORAGE_BLOCK_SIZE, "GL_MAX_SHADER_STORAGE_BLOCK_SIZE");

  using K = spirv::ResourceKind;
  const auto bindings = [&](spirv::Limit given, std::initializer_list<K> kinds) {
    for (const K kind : kinds) limits.bindings[static_cast<int>(kind)] = given;
  };
  bindings(limit(GL_MAX_UNIFORM_BUFFER_BINDINGS, "GL_MAX_UNIFORM_BUFFER_BINDINGS"), {K::kUniformBuffer});
  bindings(limit(GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS, "GL_MAX_SHADER_STORAGE_BUFFER_BINDINGS"), {K::kStorageBuffer});
  bindings(limit(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS, "GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS"),
           {K::kCombinedImageSampler, K::kSampledImage, K::kSampler, K::kUniformTexelBuffer});
  bindings(limit(GL_MAX_IMAGE_UNITS, "GL_MAX_IMAGE_UNITS"), {K::kStorageImage, K::kStorageTexelBuffer});
  bindings(limit(GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS, "GL_MAX_ATOMIC_COUNTER_BUFFER_BINDINGS"), {K::kAtomicCounter});
  return limits;
}

}  // namespace tvc::gl
