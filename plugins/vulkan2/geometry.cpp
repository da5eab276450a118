// A geometry's vertex and index buffers. Whatever its layout on the CPU, a vertex is a whole Vertex here.

#include <cstring>

#include "core/render/geometry_core.h"
#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

void write_vertices(GeometryCore& geometry, std::byte* destination) {
  if (geometry.get_vertex_ptr()) {
    std::memcpy(destination, geometry.get_vertex_ptr(), geometry.get_interleaved_size());
    return;
  }
  for (size_t i = 0; i < geometry.get_num_vertices(); ++i) {
    const Vertex vertex = geometry.get_vertex_v2(i);
    std::memcpy(destination + i * sizeof vertex, &vertex, sizeof vertex);
  }
}

void write_indices(GeometryCore& geometry, std::byte* destination) {
  std::memcpy(destination, geometry.get_index_buffer_data_ptr(), geometry.get_total_index_buffer_size());
}

/// What tells the two streams apart.
struct StreamKind {
  const char* name;
  VkBufferUsageFlags usage;
  GeometryStream vk_vertex_buffer::*stream;
  size_t (*size)(const GeometryCore&);
  void (*write)(GeometryCore&, std::byte*);
};

constexpr StreamKind kVertices{
    "vertex", VK_BUFFER_USAGE_VERTEX_BUFFER_BIT, &vk_vertex_buffer::vertices,
    [](const GeometryCore& geometry) { return geometry.get_num_vertices() * sizeof(Vertex); }, write_vertices};
constexpr StreamKind kIndices{"index", VK_BUFFER_USAGE_INDEX_BUFFER_BIT, &vk_vertex_buffer::indices,
                              [](const GeometryCore& geometry) { return geometry.get_total_index_buffer_size(); },
                              write_indices};

VkBufferUsageFlags usage_of(const vk_logical_device& device, const StreamKind& kind) {
  VkBufferUsageFlags usage = kind.usage | VK_BUFFER_USAGE_STORAGE_BUFFER_BIT | VK_BUFFER_USAGE_TRANSFER_SRC_BIT |
                             VK_BUFFER_USAGE_TRANSFER_DST_BIT;
  if (device.abilities.buffer_addresses) usage |= VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT;
  if (device.abilities.ray_tracing) usage |= VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_BUILD_INPUT_READ_ONLY_BIT_KHR;
  return usage;
}

/// `place` is "mappable" or "device".
bool log_failure(const vk_vertex_buffer& part, const StreamKind& kind, const char* place, const Failure& failure) {
  const Plugin& log = part.device.log;
  const int mesh = static_cast<int>(part.owner.owner_node_id);
  switch (failure.step) {
    case Failure::kCreate:
      log.tracef_error("mesh %d - unable to create a %s %s buffer object (required size: %lu bytes) - err: %s.", mesh,
                       place, kind.name, failure.size, failure.text());
      break;
    case Failure::kFindMemory:
      log.tracef_error("mesh %d - unable to find a memory type for %s buffer object (required size: %lu bytes)", mesh,
                       kind.name, failure.size);
      break;
    case Failure::kAllocate:
      log.tracef_error("mesh %d - unable to allocate %s memory for %s buffer object (alloc size: %lu bytes) - err: %s.",
                       mesh, place, kind.name, failure.size, failure.text());
      break;
    default:
      log.tracef_error(
          "mesh %d - unable to %s the %s buffer memory for the %s buffer object (alloc size: %lu bytes) - err: %s.",
          mesh, failure.step == Failure::kBind ? "bind" : "fill", place, kind.name, failure.size, failure.text());
  }
  return false;
}

/// Makes sure of a buffer that is large enough. False, without one, if there is nothing to hold.
bool reserve(vk_vertex_buffer& part, const StreamKind& kind) {
  GeometryStream& stream = part.*kind.stream;
  const size_t size = kind.size(part.owner);
  const bool dynamic = part.owner.dynamic_buffer;
  if (size != 0 && stream.buffer && stream.buffer->size >= size && (stream.buffer->mapped != nullptr) == dynamic)
    return true;
  stream = {};
  if (size == 0) return false;
  Failure failure;
  const VkBufferUsageFlags usage = usage_of(part.device, kind);
  stream.buffer = dynamic ? stream.host.take(part.device, size, usage, failure)
                          : vk_buffer_memory::create(part.device, size, usage, MemoryUse::kDevice, failure);
  return stream.buffer || log_failure(part, kind, dynamic ? "mappable" : "device", failure);
}

/// Sends the stream if it has changed. A dynamic geometry moves on to a buffer that no frame is reading; any other
/// is copied on the GPU, after the frames in flight.
bool refresh(vk_vertex_buffer& part, const StreamKind& kind, bool changed) {
  GeometryStream& stream = part.*kind.stream;
  const size_t size = kind.size(part.owner);
  if (!reserve(part, kind)) return size == 0;
  if (stream.filled && !changed) return true;

  const bool first_time = !std::exchange(stream.filled, false);
  if (part.owner.dynamic_buffer) stream.buffer.reset();
  Failure failure;
  auto host = stream.host.take(part.device, size, usage_of(part.device, kind), failure);
  if (!host) return log_failure(part, kind, "mappable", failure);
  kind.write(part.owner, host->mapped);
  if (part.owner.dynamic_buffer) {
    stream.buffer = std::move(host);
  } else {
    const VkBufferCopy all{0, 0, size};
    const auto copy = [&](VkCommandBuffer commands) {
      part.device.vk.vkCmdCopyBuffer(commands, host->buffer.get(), stream.buffer->buffer.get(), 1, &all);
    };
    if (!failure.passed(Failure::kFill, part.device.run_once(copy))) return log_failure(part, kind, "device", failure);
    if (first_time) stream.host = {};  // Most meshes never change.
  }
  return stream.filled = true;
}

int allocate(vk_logical_device* device, GeometryCore* geometry, const StreamKind& kind) {
  if (geometry && device && !geometry->backend) {
    geometry->backend = std::make_unique<vk_vertex_buffer>(*device, *geometry);
    geometry->renderer_id = device->log.get_id();
    geometry->update_thread();
  }
  auto* part = part_of<vk_vertex_buffer>(geometry);
  return part && reserve(*part, kind);
}

/// Of the arrays, only those that make up a Vertex count: the others never reach the GPU.
bool take_vertex_changes(GeometryCore& geometry) {
  bool changed = geometry.is_update_interleaved_vertex_array_needed();
  geometry.update_interleaved_vertex_array_set_state(false);
  for (size_t i = 0; i < kNumStandardVertexAttribs && !geometry.get_vertex_ptr(); ++i) {
    if (VertexAttribArray* array = geometry.get_vertex_attrib_array(i)) {
      changed |= array->is_update_needed();
      array->update_needed(false);
    }
  }
  return changed;
}

}  // namespace

void vk_vertex_buffer::detach() {
  owner.vb_uploaded_set_state(false);
  owner.ib_uploaded_set_state(false);
  owner.backend.reset();
}

int VulkanPLugin::vertex_buffer_gcore_upload(RendererGpu* gpu, GeometryCore* geometry) {
  const int has_vertices = vertex_buffer_gcore_alloc(gpu, geometry);
  return index_buffer_gcore_alloc(gpu, geometry) && has_vertices;
}

int VulkanPLugin::vertex_buffer_gcore_alloc(RendererGpu* gpu, GeometryCore* geometry) {
  if (!allocate(device_of(gpu), geometry, kVertices)) return 0;
  geometry->vb_uploaded_set_state(true);
  return 1;
}

int VulkanPLugin::index_buffer_gcore_alloc(RendererGpu* gpu, GeometryCore* geometry) {
  if (!allocate(device_of(gpu), geometry, kIndices)) return 0;
  geometry->ib_uploaded_set_state(true);
  return 1;
}

int VulkanPLugin::vertex_buffer_gcore_update(GeometryCore* geometry) {
  auto* part = part_of<vk_vertex_buffer>(geometry);
  return part && refresh(*part, kVertices, take_vertex_changes(*geometry)) && index_buffer_gcore_update(geometry);
}

int VulkanPLugin::index_buffer_gcore_update(GeometryCore* geometry) {
  auto* part = part_of<vk_vertex_buffer>(geometry);
  if (!part || !refresh(*part, kIndices, geometry->is_ib_update_faces_list_needed())) return 0;
  geometry->ib_update_faces_list_set_state(false);
  return 1;
}

vk_vertex_buffer* VulkanPLugin::up_to_date(GeometryCore* geometry) {
  return vertex_buffer_gcore_update(geometry) ? part_of<vk_vertex_buffer>(geometry) : nullptr;
}

int VulkanPLugin::vertex_buffer_gcore_kill(GeometryCore* geometry) {
  auto* part = part_of<vk_vertex_buffer>(geometry);
  if (part) part->detach();
  return part != nullptr;
}

}  // namespace tvc::vulkan
