#pragma once

// Hands ids to a renderer as the objects that they name:
//
//   return relay<&Renderer::pipeline_state_bind>(window, PipelineId{pipeline});
//
// When an id names nothing, the renderer is not called and the result is 0.

#include <optional>

#include "engine/host_api/renderer_lookup.h"

namespace tve {

/// The GPU that the window renders with.
struct WindowGpu {};
struct GpuIndex {
  size_t index;
};
struct PipelineId {
  int id;
};
/// A pipeline that is about to read its GPU program. It is made to forget one that has been killed.
struct PipelineToBuild {
  int id;
};
struct ListId {
  int id;
};
/// 0 is no list, which to the renderer is the command buffer that is being recorded.
struct ListOrCurrent {
  int id;
};
struct SamplerId {
  int id;
};
struct TargetId {
  int id;
};
struct BufferId {
  int id;
};
struct TextureId {
  int id;
};
struct MeshId {
  int id;
};

/// An object that the renderer can do without: it gets null when the id names nothing.
template <typename Id>
struct IfAny {
  Id id;
};

// The window has a renderer.
std::optional<tvc::RendererGpu*> resolve(const Window3D& window, WindowGpu);
std::optional<tvc::RendererGpu*> resolve(const Window3D& window, GpuIndex gpu);
std::optional<tvc::GpuPipelineStateData*> resolve(const Window3D& window, PipelineId pipeline);
std::optional<tvc::GpuPipelineStateData*> resolve(const Window3D& window, PipelineToBuild pipeline);
std::optional<tvc::GpuCommandList*> resolve(const Window3D& window, ListId list);
std::optional<tvc::GpuCommandList*> resolve(const Window3D& window, ListOrCurrent list);
std::optional<tvc::TextureSampler*> resolve(const Window3D& window, SamplerId sampler);
std::optional<tvc::GpuRenderTarget*> resolve(const Window3D& window, TargetId target);
std::optional<tvc::GpuBufferData*> resolve(const Window3D& window, BufferId buffer);
std::optional<tvc::TextureData*> resolve(const Window3D& window, TextureId texture);
std::optional<tvc::GeometryCore*> resolve(const Window3D& window, MeshId mesh);

template <typename Id>
auto resolve(const Window3D& window, IfAny<Id> object) {
  return std::optional(resolve(window, object.id).value_or(nullptr));
}

/// Any other argument stands for itself.
template <typename Value>
std::optional<Value> resolve(const Window3D&, Value value) {
  return value;
}

/// The result of an operation (1 when it has none); nothing when the window or one of the objects is missing.
template <auto Operation, typename... Arguments>
auto try_relay(int window, Arguments... arguments) {
  return with_renderer(window, [&](tvc::Renderer& renderer, const Window3D& w) {
    const auto invoke = [&](auto... found) {
      return (found.has_value() && ...) ? std::optional(call<Operation>(&renderer, *found...)) : std::nullopt;
    };
    return invoke(resolve(w, arguments)...);
  });
}

/// The same, with 0 or null for nothing.
template <auto Operation, typename... Arguments>
auto relay(int window, Arguments... arguments) {
  const auto result = try_relay<Operation>(window, arguments...);
  return result.value_or(typename decltype(result)::value_type{});
}

/// Writes the result of an operation to `out`, and gives 1 when it is at least `lowest`. With a null `out` the
/// operation is not called.
template <auto Operation, typename Out, typename... Arguments>
int relay_into(Out* out, int lowest, int window, Arguments... arguments) {
  const std::optional<int> result = out ? try_relay<Operation>(window, arguments...) : std::nullopt;
  if (result) *out = static_cast<Out>(*result);
  return result >= lowest;
}

/// The lowest result that is no failure.
inline constexpr int kFirstIndex = 0;
inline constexpr int kFirstId = 1;

}  // namespace tve
