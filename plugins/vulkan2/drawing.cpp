// Draws and the state that goes with them. All of it records into the device's active command buffer. The
// topology is the bound pipeline's, whatever an operation's name or argument says.

#include <array>
#include <cmath>

#include "core/render/geometry_core.h"
#include "core/render/mega_geometry.h"
#include "plugins/vulkan2/conversions.h"
#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

/// The active command buffer, if it is ready for a draw from vertices or, with `mesh_tasks`, from a mesh shader.
vk_command_buffer* ready_to_draw(const vk_logical_device* device, bool mesh_tasks = false) {
  vk_command_buffer* commands = device ? device->active : nullptr;
  if (!commands || !commands->can_draw()) return nullptr;
  const bool has_mesh_stage = commands->bound.pipeline->description().stage_mask() & VK_SHADER_STAGE_MESH_BIT_NV;
  return has_mesh_stage == mesh_tasks ? commands : nullptr;
}

void draw(const vk_logical_device* device, uint32_t count, uint32_t first, uint32_t instances = 1) {
  if (const vk_command_buffer* commands = ready_to_draw(device))
    device->vk.vkCmdDraw(commands->handle(), count, instances, first, 0);
}

/// Draws `count` faces from `first` on, with the buffers that are bound.
void draw_faces(const vk_logical_device* device, const GeometryCore& geometry, size_t first, size_t count) {
  const vk_command_buffer* commands = ready_to_draw(device);
  const size_t per_face = geometry.has_index_list() ? 1 : 3;
  if (!commands || (first + count) * per_face > commands->bound.index_count) return;
  device->vk.vkCmdDrawIndexed(commands->handle(), static_cast<uint32_t>(count * per_face), 1,
                              static_cast<uint32_t>(first * per_face),
                              static_cast<int32_t>(geometry.get_vertex_draw_first()), 0);
}

/// x, y, width and height moved and cut to what the GPU takes, keeping a flip. The height is not 0.
std::array<int, 4> fit_viewport(const VkPhysicalDeviceLimits& limits, int x, int y, int width, int height) {
  const auto [widest, highest] = limits.maxViewportDimensions;
  const auto first = static_cast<int64_t>(std::ceil(limits.viewportBoundsRange[0]));
  const auto last = static_cast<int64_t>(std::floor(limits.viewportBoundsRange[1]));
  const int64_t w = std::min<int64_t>(width, widest);
  const int64_t h = std::clamp<int64_t>(height, -int64_t{highest}, highest);
  return {static_cast<int>(std::clamp<int64_t>(x, first, last - w)),
          static_cast<int>(std::clamp<int64_t>(y, std::max(first, first - h), std::min(last, last - h))),
          static_cast<int>(w), static_cast<int>(h)};
}

}  // namespace

// A clear records nothing: it sets what the passes that begin after it clear to.

void VulkanPLugin::clear_color_buffer(float r, float g, float b, float a) { clear_.color = {{r, g, b, a}}; }

void VulkanPLugin::clear_color_buffer(const vec4& color) { clear_color_buffer(color.x, color.y, color.z, color.w); }

void VulkanPLugin::clear_depth_buffer(float depth) { clear_.depth_stencil.depth = std::clamp(depth, 0.0f, 1.0f); }

void VulkanPLugin::clear_stencil_buffer(int stencil) { clear_.depth_stencil.stencil = static_cast<uint32_t>(stencil); }

void VulkanPLugin::clear_color_depth_buffers(float r, float g, float b, float a, float depth) {
  clear_color_depth_stencil_buffers(r, g, b, a, depth, 0);
}

void VulkanPLugin::clear_color_depth_buffers(const vec4& color, float depth) {
  clear_color_depth_buffers(color.x, color.y, color.z, color.w, depth);
}

void VulkanPLugin::clear_color_depth_stencil_buffers(float r, float g, float b, float a, float depth, int stencil) {
  clear_color_buffer(r, g, b, a);
  clear_depth_buffer(depth);
  clear_stencil_buffer(stencil);
}

void VulkanPLugin::set_viewport(RendererGpu* gpu, int x, int y, int width, int height) {
  vk_logical_device* device = device_of(gpu);
  if (!device) return;
  if (width <= 0 || height == 0) {  // A negative height flips the picture.
    device->complain_once("set_viewport - a viewport without area is ignored.");
    return;
  }
  device->viewport = fit_viewport(device->gpu.properties.limits, x, y, width, height);
  if (device->viewport != std::array{x, y, width, height})
    device->complain_once("set_viewport - a viewport beyond the GPU's limits is cut to them.");
  const auto [fitted_x, fitted_y, fitted_width, fitted_height] = device->viewport;
  if (device->active) device->active->set_viewport(fitted_x, fitted_y, fitted_width, fitted_height);
}

void VulkanPLugin::set_scissor(RendererGpu* gpu, int x, int y, int width, int height) {
  const vk_logical_device* device = device_of(gpu);
  if (device && device->active) device->active->set_scissor(x, y, width, height);
}

void VulkanPLugin::set_viewport_scissor(RendererGpu* gpu, int x, int y, int width, int height) {
  set_viewport(gpu, x, y, width, height);
  set_scissor(gpu, x, y, width, height);
}

void VulkanPLugin::get_viewport(RendererGpu* gpu, int* x, int* y, int* width, int* height) {
  const int* value = get_viewport_ptr(gpu);
  if (!value) return;
  for (int* out : {x, y, width, height}) {
    if (out) *out = *value;
    ++value;
  }
}

int* VulkanPLugin::get_viewport_ptr(RendererGpu* gpu) {
  vk_logical_device* device = device_of(gpu);
  return device ? device->viewport.data() : nullptr;
}

void VulkanPLugin::vk_set_polygon_mode(RendererGpu* gpu, RENDERER_POLYGON_FACE, RENDERER_POLYGON_MODE mode) {
  const vk_logical_device* device = device_of(gpu);
  if (device && device->active && device->abilities.dynamic_polygon_mode &&
      device->gpu.core_features.fillModeNonSolid) {
    device->active->set_polygon_mode(vk_polygon_mode(mode));
  }
}

void VulkanPLugin::draw_points(unsigned count, unsigned first) { draw(device_of(nullptr), count, first); }
void VulkanPLugin::draw_lines(unsigned count, unsigned first) { draw(device_of(nullptr), count, first); }
void VulkanPLugin::draw_lines_strip(unsigned count, unsigned first) { draw(device_of(nullptr), count, first); }
void VulkanPLugin::draw_lines_loop(unsigned count, unsigned first) { draw(device_of(nullptr), count, first); }
void VulkanPLugin::draw_triangles(unsigned count, unsigned first) { draw(device_of(nullptr), count, first); }
void VulkanPLugin::draw_triangles_strip(unsigned count, unsigned first) { draw(device_of(nullptr), count, first); }
void VulkanPLugin::draw_triangles_fan(unsigned count, unsigned first) { draw(device_of(nullptr), count, first); }

void VulkanPLugin::draw_primitives(int primitive, int first, int count) {
  draw_primitives_instancing(primitive, first, count, 1);
}

// As on OpenGL, 0 instances draw the range once.
void VulkanPLugin::draw_primitives_instancing(int, int first, int count, int instances) {
  if (first >= 0 && count > 0 && instances >= 0) draw(device_of(nullptr), count, first, std::max(instances, 1));
}

void VulkanPLugin::draw_mesh_tasks(RendererGpu* gpu, unsigned first, unsigned count) {
  vk_logical_device* device = device_of(gpu);
  if (device && !device->abilities.mesh_shaders) {
    device->complain_once("draw_mesh_tasks - mesh shaders (VK_NV_mesh_shader) are not supported by this GPU.");
  } else if (const vk_command_buffer* commands = ready_to_draw(device, true)) {
    device->vk.vkCmdDrawMeshTasksNV(commands->handle(), count, first);
  }
}

int VulkanPLugin::vertex_buffer_gcore_bind(GeometryCore* geometry) {
  const auto* part = part_of<vk_vertex_buffer>(geometry);
  if (!part || !part->vertices.buffer || !part->device.active) return 0;
  vk_command_buffer& commands = *part->device.active;
  const VkBuffer buffer = part->vertices.buffer->buffer.get();
  constexpr VkDeviceSize kOffset = 0;
  part->device.vk.vkCmdBindVertexBuffers(commands.handle(), 0, 1, &buffer, &kOffset);
  commands.keep(part->vertices.buffer);
  commands.bound.vertices = buffer;
  return index_buffer_gcore_bind(geometry);
}

int VulkanPLugin::index_buffer_gcore_bind(GeometryCore* geometry) {
  const auto* part = part_of<vk_vertex_buffer>(geometry);
  if (!part || !part->device.active) return 0;
  vk_command_buffer& commands = *part->device.active;
  commands.bound.index_count = 0;
  if (!part->indices.filled) return 1;
  const bool narrow = geometry->get_face_index_bits() == 16;
  commands.bound.indices = part->indices.buffer->buffer.get();
  commands.bound.index_type = narrow ? VK_INDEX_TYPE_UINT16 : VK_INDEX_TYPE_UINT32;
  part->device.vk.vkCmdBindIndexBuffer(commands.handle(), commands.bound.indices, 0, commands.bound.index_type);
  commands.keep(part->indices.buffer);
  commands.bound.index_count = part->indices.buffer->size / (narrow ? sizeof(uint16_t) : sizeof(uint32_t));
  return 1;
}

void VulkanPLugin::vertex_buffer_gcore_draw(GeometryCore* geometry) {
  const auto* part = part_of<vk_vertex_buffer>(geometry);
  if (!part || !part->vertices.buffer) return;
  if (geometry->get_num_faces() == 0) {
    draw(&part->device, geometry->get_vertex_draw_count(), geometry->get_vertex_draw_first());
  } else if (const MaterialSubset* subset = geometry->active_subset) {
    const int64_t count = int64_t{subset->last_face} + 1 - subset->first_face;
    if (count > 0) draw_faces(&part->device, *geometry, subset->first_face, count);
  } else {
    draw_faces(&part->device, *geometry, 0, geometry->get_num_faces());
  }
}

void VulkanPLugin::vertex_buffer_gcore_draw_slab(GeometrySlab* slab) {
  if (!slab || !slab->geometry) return;
  // The bound buffers are the mega geometry's, so the source need have none of its own.
  const GeometryCore& source = *slab->geometry;
  const auto* part = part_of<vk_vertex_buffer>(&source);
  const vk_logical_device* device = part ? &part->device : device_of(nullptr);
  if (source.get_num_faces() != 0) {
    draw_faces(device, source, slab->first_face, source.get_num_faces());
  } else {
    draw(device, source.get_vertex_draw_count(),
         static_cast<uint32_t>(slab->first_vertex) + source.get_vertex_draw_first());
  }
}

}  // namespace tvc::vulkan
