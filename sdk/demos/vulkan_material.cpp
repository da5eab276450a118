#include "sdk/demos/vulkan_material.h"

#include <algorithm>

#include "core/render/gpu_buffer.h"
#include "core/render/gpu_program.h"
#include "core/render/gpu_program_mgr.h"
#include "core/render/pipeline_state.h"
#include "core/render/render_target.h"
#include "core/render/renderer.h"
#include "core/render/texture.h"
#include "core/scene/camera.h"
#include "sdk/demos/demo.h"

using namespace tvc;

namespace {

constexpr size_t kUniformBinding = 0;
constexpr auto kCullNothing = RENDERER_POLYGON_FACE(0);

}  // namespace

PlainUniforms::PlainUniforms(const Camera& camera, const Object& object)
    : view_projection(camera.get_projection_matrix() * camera.get_view_matrix()),
      model(object.get_absolute_transform()) {}

mat4 model_view_projection(const Camera& camera, const Object& object) {
  return camera.get_projection_matrix() * camera.get_view_matrix() * object.get_absolute_transform();
}

// There are as many frames in flight as swapchain images, unless a parameter asks for another number.
VulkanMaterial::VulkanMaterial(const QZ_Demo& demo)
    : renderer_(*demo.renderer),
      gpu_(demo.renderer_gpu),
      frames_(
          std::max<size_t>(renderer_.vk_swapchain_get_buffer_count(gpu_), renderer_.vk_get_max_concurrent_frames())) {}

VulkanMaterial::~VulkanMaterial() {
  for (GpuPipelineStateData* pipeline : pipelines_) renderer_.pipeline_state_kill(pipeline);
  for (Frame& frame : frames_) {
    renderer_.descriptorset_kill(frame.descriptor_set);
    frame.uniforms.reset(&renderer_);
  }
  if (sampler_) renderer_.sampler_kill(sampler_);
  if (program_) GpuProgramMgr::get()->release_resource(&renderer_, program_);
}

const char* VulkanMaterial::build(const VulkanRecipe& recipe) {
  push_constant_stages_ = recipe.push_constant_stages;
  if (!init_gpu_program(recipe)) return "PROG";
  if (!init_uniform_buffers()) return "UB";
  if (!init_texture_sampler(recipe)) return "SAMPLER";
  for (Frame& frame : frames_) {
    if (!init_descriptor_set(recipe, frame)) return "DS";
  }
  for (const VulkanRecipe::Pipeline& settings : recipe.pipelines) {
    if (!init_pipeline(recipe, settings)) return "PIPELINE";
  }
  return nullptr;
}

bool VulkanMaterial::init_gpu_program(const VulkanRecipe& recipe) {
  program_ = GpuProgramMgr::get()->create_gpu_program(recipe.name);
  return program_ && std::ranges::all_of(recipe.modules, [&](const VulkanRecipe::Module& module) {
           const auto* bytes = reinterpret_cast<const unsigned char*>(module.spirv.data());
           return program_->spirv_shader_module_load_from_memory(&renderer_, module.stage, bytes, module.spirv.size(),
                                                                 "main", module.origin);
         });
}

bool VulkanMaterial::init_uniform_buffers() {
  for (Frame& frame : frames_) {
    frame.uniforms = make_ref<GpuBuffer>();
    if (!frame.uniforms->alloc(&renderer_, GPU_BUFFER_UNIFORM, BUFFER_USAGE_NONE, kBlockCapacity, nullptr))
      return false;
  }
  return !frames_.empty();
}

bool VulkanMaterial::init_texture_sampler(const VulkanRecipe& recipe) {
  if (recipe.textures.empty() && !recipe.sampled_target) return true;
  sampler_ = renderer_.sampler_create(gpu_, recipe.filtering, SAMPLER_ADDRESSING_REPEAT, recipe.anisotropy, 0);
  return sampler_ != nullptr;
}

bool VulkanMaterial::init_descriptor_set(const VulkanRecipe& recipe, Frame& frame) {
  const int set = frame.descriptor_set = renderer_.descriptorset_create(gpu_);
  size_t binding = kUniformBinding;
  if (renderer_.descriptorset_add_resource_gpu_buffer(set, frame.uniforms->get_data(), binding, recipe.uniform_stages) <
      0) {
    return false;
  }
  for (const VulkanRecipe::Textures& textures : recipe.textures) {
    std::vector<TextureData*> data;
    for (Texture* texture : textures.elements) data.push_back(texture ? texture->get_data_ptr() : nullptr);
    if (renderer_.descriptorset_add_resource_texture_array(set, data.data(), data.size(), sampler_, ++binding,
                                                           textures.stages) < 0) {
      return false;
    }
  }
  if (recipe.sampled_target && renderer_.descriptorset_add_resource_rt_color(set, recipe.sampled_target, 0, sampler_,
                                                                             ++binding, kPixelStage) < 0) {
    return false;
  }
  if (push_constant_stages_ &&
      !renderer_.descriptorset_add_push_constant_range(set, sizeof(vec4), 0, push_constant_stages_)) {
    return false;
  }
  return renderer_.descriptorset_build(set) && renderer_.descriptorset_update(set);
}

bool VulkanMaterial::init_pipeline(const VulkanRecipe& recipe, const VulkanRecipe::Pipeline& settings) {
  GpuPipelineStateData* state = renderer_.pipeline_state_create(gpu_);
  if (!state) return false;
  pipelines_.push_back(state);
  state->name = recipe.name;
  state->gpu_program = program_->get_data_ptr();
  state->primitive_type = settings.primitive_type;
  state->fill_mode = settings.fill_mode;
  state->depth_test = settings.depth_test;
  state->cull_mode = settings.cull_back_faces ? POLYGON_FACE_BACK : kCullNothing;
  state->ccw = settings.ccw;
  state->blending = settings.source_factor != BLEND_ONE || settings.destination_factor != BLEND_ZERO;
  state->src_color_factor = settings.source_factor;
  state->dst_color_factor = settings.destination_factor;
  const int target = recipe.target ? recipe.target->getid() : 0;
  return renderer_.pipeline_state_init_v3(state, frames_.front().descriptor_set, target) == 1;
}

const VulkanMaterial::Frame& VulkanMaterial::current_frame() const {
  return frames_[renderer_.vk_frame_get_current_frame_index(gpu_)];
}

void VulkanMaterial::bind(const void* block, size_t size, size_t pipeline) {
  const Frame& frame = current_frame();
  frame.uniforms->sub_data_write(&renderer_, 0, size, block);
  renderer_.pipeline_state_bind(pipelines_[pipeline]);
  renderer_.descriptorset_bind(frame.descriptor_set);
}

void VulkanMaterial::push(const vec4& constant) {
  renderer_.descriptorset_push_constants(nullptr, current_frame().descriptor_set, &constant, sizeof constant, 0,
                                         push_constant_stages_);
}
