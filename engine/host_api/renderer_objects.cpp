#include "engine/host_api/renderer_objects.h"

#include "core/mesh/mesh.h"
#include "core/mesh/mesh_data.h"
#include "core/render/gpu_buffer.h"
#include "core/render/gpu_program.h"
#include "core/render/pipeline_state.h"
#include "core/render/texture.h"
#include "engine/core/scene_node_gpu_program.h"

namespace tve {
namespace {

template <typename T>
std::optional<T*> unless_null(T* object) {
  return object ? std::optional(object) : std::nullopt;
}

bool has_program(const Window3D& window, const tvc::GpuProgramData* data) {
  return !window.get_scene_data()->for_each<SceneNodeGpuProgram>([&](const SceneNode& node) {
    auto* program = tvc::node_cast<tvc::GpuProgram>(node.get_TVC_node());
    return !program || program->get_data_ptr() != data;
  });
}

}  // namespace

std::optional<tvc::RendererGpu*> resolve(const Window3D& window, WindowGpu) { return window.get_renderer_gpu(); }

std::optional<tvc::RendererGpu*> resolve(const Window3D& window, GpuIndex gpu) {
  return unless_null(window.get_renderer()->renderer_gpu_get_by_index(gpu.index));
}

std::optional<tvc::GpuPipelineStateData*> resolve(const Window3D& window, PipelineId pipeline) {
  return unless_null(window.get_renderer()->pipeline_state_get(pipeline.id));
}

std::optional<tvc::GpuPipelineStateData*> resolve(const Window3D& window, PipelineToBuild pipeline) {
  tvc::GpuPipelineStateData* state = window.get_renderer()->pipeline_state_get(pipeline.id);
  if (state && !has_program(window, state->gpu_program)) state->gpu_program = nullptr;
  return unless_null(state);
}

std::optional<tvc::GpuCommandList*> resolve(const Window3D& window, ListId list) {
  return unless_null(window.get_renderer()->command_list_get(list.id));
}

std::optional<tvc::GpuCommandList*> resolve(const Window3D& window, ListOrCurrent list) {
  if (list.id == 0) return nullptr;
  return resolve(window, ListId{list.id});
}

std::optional<tvc::TextureSampler*> resolve(const Window3D& window, SamplerId sampler) {
  return unless_null(window.get_renderer()->sampler_get(sampler.id));
}

std::optional<tvc::GpuRenderTarget*> resolve(const Window3D& window, TargetId target) {
  return unless_null(window.get_renderer()->gpu_render_target_get(target.id));
}

std::optional<tvc::GpuBufferData*> resolve(const Window3D& window, BufferId buffer) {
  auto* found = find<tvc::GpuBuffer>(window, buffer.id);
  return unless_null(found ? found->get_data() : nullptr);
}

std::optional<tvc::TextureData*> resolve(const Window3D& window, TextureId texture) {
  const auto* found = find<tvc::Texture>(window, texture.id);
  return unless_null(found ? found->get_data_ptr() : nullptr);
}

std::optional<tvc::GeometryCore*> resolve(const Window3D& window, MeshId mesh) {
  const auto* found = find<tvc::Mesh>(window, mesh.id);
  return unless_null<tvc::GeometryCore>(found ? found->get_mesh_data() : nullptr);
}

}  // namespace tve
