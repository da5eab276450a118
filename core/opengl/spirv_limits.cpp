#include "core/opengl/spirv_limits.h"

#include <GL/glext.h>

namespace tvc::gl {
namespace {

using K = spirv::ResourceKind;
constexpr std::uint32_t kTextureUnits = spirv::kind_bit(K::kCombinedImageSampler) | spirv::kind_bit(K::kSampledImage) |
                                        spirv::kind_bit(K::kSampler) | spirv::kind_bit(K::kUniformTexelBuffer);
constexpr std::uint32_t kImageUnits = spirv::kind_bit(K::kStorageImage) | spirv::kind_bit(K::kStorageTexelBuffer);

/// Each stage's limits, by name.
struct StageNames {
  GPU_SHADER_TYPE stage;
  GLenum input_components, output_components;
  const char *input_name, *output_name;
  GLenum uniform_blocks, storage_blocks, texture_units, image_units;
  const char *uniform_blocks_name, *storage_blocks_name, *texture_units_name, *image_units_name;
};

constexpr StageNames kStages[] = {
    {GPU_SHADER_VERTEX, 0, GL_MAX_VARYING_COMPONENTS, nullptr, "GL_MAX_VARYING_COMPONENTS",
     GL_MAX_VERTEX_UNIFORM_BLOCKS, GL_MAX_VERTEX_SHADER_STORAGE_BLOCKS, GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS,
     GL_MAX_VERTEX_IMAGE_UNIFORMS, "GL_MAX_VERTEX_UNIFORM_BLOCKS", "GL_MAX_VERTEX_SHADER_STORAGE_BLOCKS",
     "GL_MAX_VERTEX_TEXTURE_IMAGE_UNITS", "GL_MAX_VERTEX_IMAGE_UNIFORMS"},
    {GPU_SHADER_TESS_CONTROL, GL_MAX_TESS_CONTROL_INPUT_COMPONENTS, GL_MAX_TESS_CONTROL_OUTPUT_COMPONENTS,
     "GL_MAX_TESS_CONTROL_INPUT_COMPONENTS", "GL_MAX_TESS_CONTROL_OUTPUT_COMPONENTS",
     GL_MAX_TESS_CONTROL_UNIFORM_BLOCKS, GL_MAX_TESS_CONTROL_SHADER_STORAGE_BLOCKS,
     GL_MAX_TESS_CONTROL_TEXTURE_IMAGE_UNITS, GL_MAX_TESS_CONTROL_IMAGE_UNIFORMS, "GL_MAX_TESS_CONTROL_UNIFORM_BLOCKS",
     "GL_MAX_TESS_CONTROL_SHADER_STORAGE_BLOCKS", "GL_MAX_TESS_CONTROL_TEXTURE_IMAGE_UNITS",
     "GL_MAX_TESS_CONTROL_IMAGE_UNIFORMS"},
    {GPU_SHADER_TESS_EVAL, GL_MAX_TESS_EVALUATION_INPUT_COMPONENTS, GL_MAX_TESS_EVALUATION_OUTPUT_COMPONENTS,
     "GL_MAX_TESS_EVALUATION_INPUT_COMPONENTS", "GL_MAX_TESS_EVALUATION_OUTPUT_COMPONENTS",
     GL_MAX_TESS_EVALUATION_UNIFORM_BLOCKS, GL_MAX_TESS_EVALUATION_SHADER_STORAGE_BLOCKS,
     GL_MAX_TESS_EVALUATION_TEXTURE_IMAGE_UNITS, GL_MAX_TESS_EVALUATION_IMAGE_UNIFORMS,
     "GL_MAX_TESS_EVALUATION_UNIFORM_BLOCKS", "GL_MAX_TESS_EVALUATION_SHADER_STORAGE_BLOCKS",
     "GL_MAX_TESS_EVALUATION_TEXTURE_IMAGE_UNITS", "GL_MAX_TESS_EVALUATION_IMAGE_UNIFORMS"},
    {GPU_SHADER_GEOMETRY, GL_MAX_GEOMETRY_INPUT_COMPONENTS, GL_MAX_GEOMETRY_OUTPUT_COMPONENTS,
     "GL_MAX_GEOMETRY_INPUT_COMPONENTS", "GL_MAX_GEOMETRY_OUTPUT_COMPONENTS", GL_MAX_GEOMETRY_UNIFORM_BLOCKS,
     GL_MAX_GEOMETRY_SHADER_STORAGE_BLOCKS, GL_MAX_GEOMETRY_TEXTURE_IMAGE_UNITS, GL_MAX_GEOMETRY_IMAGE_UNIFORMS,
     "GL_MAX_GEOMETRY_UNIFORM_BLOCKS", "GL_MAX_GEOMETRY_SHADER_STORAGE_BLOCKS", "GL_MAX_GEOMETRY_TEXTURE_IMAGE_UNITS",
     "GL_MAX_GEOMETRY_IMAGE_UNIFORMS"},
    {GPU_SHADER_PIXEL, GL_MAX_VARYING_COMPONENTS, 0, "GL_MAX_VARYING_COMPONENTS", nullptr,
     GL_MAX_FRAGMENT_UNIFORM_BLOCKS, GL_MAX_FRAGMENT_SHADER_STORAGE_BLOCKS, GL_MAX_TEXTURE_IMAGE_UNITS,
     GL_MAX_FRAGMENT_IMAGE_UNIFORMS, "GL_MAX_FRAGMENT_UNIFORM_BLOCKS", "GL_MAX_FRAGMENT_SHADER_STORAGE_BLOCKS",
     "GL_MAX_TEXTURE_IMAGE_UNITS", "GL_MAX_FRAGMENT_IMAGE_UNIFORMS"},
    {GPU_SHADER_COMPUTE, 0, 0, nullptr, nullptr, GL_MAX_COMPUTE_UNIFORM_BLOCKS, GL_MAX_COMPUTE_SHADER_STORAGE_BLOCKS,
     GL_MAX_COMPUTE_TEXTURE_IMAGE_UNITS, GL_MAX_COMPUTE_IMAGE_UNIFORMS, "GL_MAX_COMPUTE_UNIFORM_BLOCKS",
     "GL_MAX_COMPUTE_SHADER_STORAGE_BLOCKS", "GL_MAX_COMPUTE_TEXTURE_IMAGE_UNITS", "GL_MAX_COMPUTE_IMAGE_UNIFORMS"},
};

}  // namespace

spirv::Limits spirv_limits(const std::function<int(GLenum name, int index)>& get) {
  const auto limit = [&](GLenum name, const char* text, int index = -1) {
    const int value = name != 0 ? get(name, index) : 0;
    return value > 0 ? spirv::Limit{static_cast<std::uint64_t>(value), text} : spirv::Limit{};
  };
  spirv::Limits limits;
  limits.outputs_count_builtins = false;
  for (const StageNames& names : kStages) {
    spirv::StageLimits& stage = limits.stages[names.stage];
    stage.input_components = limit(names.input_components, names.input_name);
    stage.output_components = limit(names.output_components, names.output_name);
    stage.resources = {
        {limit(names.uniform_blocks, names.uniform_blocks_name), spirv::kind_bit(K::kUniformBuffer), "uniform blocks"},
        {limit(names.storage_blocks, names.storage_blocks_name), spirv::kind_bit(K::kStorageBuffer), "storage blocks"},
        {limit(names.texture_units, names.texture_units_name), kTextureUnits, "textures"},
        {limit(names.image_units, names.image_units_name), kImageUnits, "images"}};
  }
  // A module's uniforms outside blocks and a text's are held to the same limits.
  constexpr struct {
    GPU_SHADER_TYPE stage;
    GLenum name;
    const char* text;
  } kUniformComponents[] = {
      {GPU_SHADER_VERTEX, GL_MAX_VERTEX_UNIFORM_COMPONENTS, "GL_MAX_VERTEX_UNIFORM_COMPONENTS"},
      {GPU_SHADER_PIXEL, GL_MAX_FRAGMENT_UNIFORM_COMPONENTS, "GL_MAX_FRAGMENT_UNIFORM_COMPONENTS"},
      {GPU_SHADER_GEOMETRY, GL_MAX_GEOMETRY_UNIFORM_COMPONENTS, "GL_MAX_GEOMETRY_UNIFORM_COMPONENTS"},
      {GPU_SHADER_TESS_CONTROL, GL_MAX_TESS_CONTROL_UNIFORM_COMPONENTS, "GL_MAX_TESS_CONTROL_UNIFORM_COMPONENTS"},
      {GPU_SHADER_TESS_EVAL, GL_MAX_TESS_EVALUATION_UNIFORM_COMPONENTS, "GL_MAX_TESS_EVALUATION_UNIFORM_COMPONENTS"},
      {GPU_SHADER_COMPUTE, GL_MAX_COMPUTE_UNIFORM_COMPONENTS, "GL_MAX_COMPUTE_UNIFORM_COMPONENTS"},
      {GPU_SHADER_MESH, GL_MAX_MESH_UNIFORM_COMPONENTS_NV, "GL_MAX_MESH_UNIFORM_COMPONENTS_NV"},
      {GPU_SHADER_TASK, GL_MAX_TASK_UNIFORM_COMPONENTS_NV, "GL_MAX_TASK_UNIFORM_COMPONENTS_NV"},
  };
  for (const auto& uniform : kUniformComponents)
    limits.stages[uniform.stage].uniform_components = limit(uniform.name, uniform.text);
  limits.stages[GPU_SHADER_VERTEX].input_locations = limit(GL_MAX_VERTEX_ATTRIBS, "GL_MAX_VERTEX_ATTRIBS");
  limits.stages[GPU_SHADER_PIXEL].output_locations = limit(GL_MAX_DRAW_BUFFERS, "GL_MAX_DRAW_BUFFERS");
  limits.stages[GPU_SHADER_PIXEL].output_resources =
      limit(GL_MAX_COMBINED_SHADER_OUTPUT_RESOURCES, "GL_MAX_COMBINED_SHADER_OUTPUT_RESOURCES");
  spirv::StageLimits& control = limits.stages[GPU_SHADER_TESS_CONTROL];
  control.patch_output_components = limit(GL_MAX_TESS_PATCH_COMPONENTS, "GL_MAX_TESS_PATCH_COMPONENTS");
  control.total_output_components =
      limit(GL_MAX_TESS_CONTROL_TOTAL_OUTPUT_COMPONENTS, "GL_MAX_TESS_CONTROL_TOTAL_OUTPUT_COMPONENTS");

  limits.clip_distances = limit(GL_MAX_CLIP_DISTANCES, "GL_MAX_CLIP_DISTANCES");
  limits.cull_distances = limit(GL_MAX_CULL_DISTANCES, "GL_MAX_CULL_DISTANCES");
  limits.combined_clip_and_cull_distances =
      limit(GL_MAX_COMBINED_CLIP_AND_CULL_DISTANCES, "GL_MAX_COMBINED_CLIP_AND_CULL_DISTANCES");
  limits.uniform_block_bytes = limit(GL_MAX_UNIFORM_BLOCK_SIZE, "GL_MAX_UNIFORM_BLOCK_SIZE");
  limits.storage_block_bytes = limit(GL_MAX_SHADER_STORAGE_BLOCK_SIZE, "GL_MAX_SHADER_STORAGE_BLOCK_SIZE");
  limits.sample_mask_words = limit(GL_MAX_SAMPLE_MASK_WORDS, "GL_MAX_SAMPLE_MASK_WORDS");
  limits.patch_vertices = limit(GL_MAX_PATCH_VERTICES, "GL_MAX_PATCH_VERTICES");
  limits.geometry_output_vertices = limit(GL_MAX_GEOMETRY_OUTPUT_VERTICES, "GL_MAX_GEOMETRY_OUTPUT_VERTICES");
  limits.geometry_invocations = limit(GL_MAX_GEOMETRY_SHADER_INVOCATIONS, "GL_MAX_GEOMETRY_SHADER_INVOCATIONS");
  limits.geometry_total_output_components =
      limit(GL_MAX_GEOMETRY_TOTAL_OUTPUT_COMPONENTS, "GL_MAX_GEOMETRY_TOTAL_OUTPUT_COMPONENTS");
  limits.vertex_streams = limit(GL_MAX_VERTEX_STREAMS, "GL_MAX_VERTEX_STREAMS");
  for (int axis = 0; axis < 3; ++axis) {
    limits.work_group_size[axis] = limit(GL_MAX_COMPUTE_WORK_GROUP_SIZE, "GL_MAX_COMPUTE_WORK_GROUP_SIZE", axis);
  }
  limits.work_group_invocations = limit(GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS, "GL_MAX_COMPUTE_WORK_GROUP_INVOCATIONS");
  limits.shared_memory_bytes = limit(GL_MAX_COMPUTE_SHARED_MEMORY_SIZE, "GL_MAX_COMPUTE_SHARED_MEMORY_SIZE");

  // The least offsets are negative, and a context without them answers 0 for both ends.
  const auto range = [&](GLenum least, GLenum most, const char* least_name, const char* most_name) {
    const int low = get(least, -1), high = get(most, -1);
    return low < high ? spirv::Range{low, high, least_name, most_name} : spirv::Range{};
  };
  limits.texel_offsets = range(GL_MIN_PROGRAM_TEXEL_OFFSET, GL_MAX_PROGRAM_TEXEL_OFFSET, "GL_MIN_PROGRAM_TEXEL_OFFSET",
                               "GL_MAX_PROGRAM_TEXEL_OFFSET");
  limits.gather_offsets = range(GL_MIN_PROGRAM_TEXTURE_GATHER_OFFSET, GL_MAX_PROGRAM_TEXTURE_GATHER_OFFSET,
                                "GL_MIN_PROGRAM_TEXTURE_GATHER_OFFSET", "GL_MAX_PROGRAM_TEXTURE_GATHER_OFFSET");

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
