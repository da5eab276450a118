// Ray-tracing objects and their two levels of acceleration structures. Every build is waited for.

#include <cstring>

#include "core/render/geometry_core.h"
#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

using Scene = vk_raytracing_data;

constexpr VkBufferUsageFlags kAddressable = VK_BUFFER_USAGE_SHADER_DEVICE_ADDRESS_BIT;

// Room beyond the size that the driver asks for.
constexpr VkDeviceSize kBottomLevelSlack = 1024;
constexpr VkDeviceSize kTopLevelSlack = 1536;

int log_failure(const Scene& scene, const char* level, const Failure& failure) {
  scene.device.log.tracef_error("raytracing - unable to build a %s-level acceleration structure (err: %s).", level,
                                failure.text());
  return 0;
}

bool reserve(vk_logical_device& device, std::shared_ptr<vk_buffer_memory>& buffer, VkDeviceSize size,
             VkBufferUsageFlags usage, MemoryUse use, Failure& failure) {
  if (!buffer || buffer->size < size)
    buffer = vk_buffer_memory::create(device, size, usage | kAddressable, use, failure);
  return buffer != nullptr;
}

std::shared_ptr<AccelerationStructure> create_structure(vk_logical_device& device, VkAccelerationStructureTypeKHR type,
                                                        VkDeviceSize size, Failure& failure) {
  auto made = std::make_shared<AccelerationStructure>();
  if (!reserve(device, made->storage, size, VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_STORAGE_BIT_KHR, MemoryUse::kDevice,
               failure))
    return nullptr;
  const VkAccelerationStructureCreateInfoKHR info{.sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_CREATE_INFO_KHR,
                                                  .buffer = made->storage->buffer.get(),
                                                  .size = size,
                                                  .type = type};
  if (!failure.passed(Failure::kCreate,
                      device.create(device.vk.vkCreateAccelerationStructureKHR,
                                    device.vk.vkDestroyAccelerationStructureKHR, info, made->handle))) {
    return nullptr;
  }
  const VkAccelerationStructureDeviceAddressInfoKHR query{
      VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_DEVICE_ADDRESS_INFO_KHR, nullptr, made->handle.get()};
  made->address = device.vk.vkGetAccelerationStructureDeviceAddressKHR(device.handle(), &query);
  return made;
}

/// Builds a new structure of triangles or of instances, or else updates `existing` in place.
std::shared_ptr<AccelerationStructure> build(vk_logical_device& device, VkGeometryTypeKHR kind,
                                             const VkAccelerationStructureGeometryDataKHR& data,
                                             uint32_t primitive_count, std::shared_ptr<AccelerationStructure> existing,
                                             std::shared_ptr<vk_buffer_memory>& scratch, Failure& failure) {
  const bool top = kind == VK_GEOMETRY_TYPE_INSTANCES_KHR;
  const VkAccelerationStructureGeometryKHR geometry{VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_KHR, nullptr,
                                                    kind, data, VK_GEOMETRY_OPAQUE_BIT_KHR};
  VkAccelerationStructureBuildGeometryInfoKHR info{
      .sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_GEOMETRY_INFO_KHR,
      .type = top ? VK_ACCELERATION_STRUCTURE_TYPE_TOP_LEVEL_KHR : VK_ACCELERATION_STRUCTURE_TYPE_BOTTOM_LEVEL_KHR,
      .flags = VK_BUILD_ACCELERATION_STRUCTURE_PREFER_FAST_TRACE_BIT_KHR,
      .mode =
          existing ? VK_BUILD_ACCELERATION_STRUCTURE_MODE_UPDATE_KHR : VK_BUILD_ACCELERATION_STRUCTURE_MODE_BUILD_KHR,
      .srcAccelerationStructure = existing ? existing->handle.get() : VK_NULL_HANDLE,
      .geometryCount = 1,
      .pGeometries = &geometry,
  };
  if (top) info.flags |= VK_BUILD_ACCELERATION_STRUCTURE_ALLOW_UPDATE_BIT_KHR;
  VkAccelerationStructureBuildSizesInfoKHR sizes{VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_BUILD_SIZES_INFO_KHR};
  device.vk.vkGetAccelerationStructureBuildSizesKHR(device.handle(), VK_ACCELERATION_STRUCTURE_BUILD_TYPE_DEVICE_KHR,
                                                    &info, &primitive_count, &sizes);

  const auto structure =
      existing
          ? existing
          : create_structure(device, info.type,
                             sizes.accelerationStructureSize + (top ? kTopLevelSlack : kBottomLevelSlack), failure);
  // It is the scratch address that has to be aligned, which a buffer's own need not be.
  const VkDeviceSize alignment =
      std::max(device.gpu.extension_properties.acceleration.minAccelerationStructureScratchOffsetAlignment, 1u);
  const VkDeviceSize scratch_size = std::max(sizes.buildScratchSize, sizes.updateScratchSize) + alignment;
  if (!structure ||
      !reserve(device, scratch, scratch_size, VK_BUFFER_USAGE_STORAGE_BUFFER_BIT, MemoryUse::kDevice, failure))
    return nullptr;
  info.dstAccelerationStructure = structure->handle.get();
  info.scratchData.deviceAddress = align_up(scratch->address, alignment);

  const VkAccelerationStructureBuildRangeInfoKHR range{.primitiveCount = primitive_count};
  const VkAccelerationStructureBuildRangeInfoKHR* ranges = &range;
  const VkResult result = device.run_once(
      [&](VkCommandBuffer commands) { device.vk.vkCmdBuildAccelerationStructuresKHR(commands, 1, &info, &ranges); });
  return failure.passed(Failure::kFill, result) ? structure : nullptr;
}

VkAccelerationStructureGeometryDataKHR triangles_of(const Scene::Geometry& geometry) {
  return {.triangles = {.sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_TRIANGLES_DATA_KHR,
                        .vertexFormat = VK_FORMAT_R32G32B32_SFLOAT,
                        .vertexData = {geometry.vertices->address},
                        .vertexStride = sizeof(Vertex),
                        .maxVertex = geometry.vertex_count - 1,
                        .indexType = geometry.index_type,
                        .indexData = {geometry.indices->address}}};
}

VkTransformMatrixKHR upper_rows(const mat4& transform) {
  VkTransformMatrixKHR rows;
  for (int row = 0; row < 3; ++row) transform.row(row).to_float_array(rows.matrix[row]);
  return rows;
}

/// Copies the instances into their buffer. They outlive a clean-up, so they name their bottom level by index, and
/// one that is gone makes its instance inactive.
bool write_instances(Scene& scene, Failure& failure) {
  Scene::Resources& resources = scene.resources;
  constexpr size_t kRecordSize = sizeof(VkAccelerationStructureInstanceKHR);
  if (!reserve(scene.device, resources.instance_buffer, std::max<size_t>(scene.instances.size(), 1) * kRecordSize,
               VK_BUFFER_USAGE_ACCELERATION_STRUCTURE_BUILD_INPUT_READ_ONLY_BIT_KHR, MemoryUse::kHostWrites, failure)) {
    return false;
  }
  std::byte* destination = resources.instance_buffer->mapped;
  for (auto [record, bottom_level] : scene.instances) {
    if (bottom_level < resources.bottom_levels.size())
      record.accelerationStructureReference = resources.bottom_levels[bottom_level]->address;
    std::memcpy(destination, &record, kRecordSize);
    destination += kRecordSize;
  }
  return true;
}

}  // namespace

vk_raytracing_data* VulkanPLugin::raytracing_get(size_t id) {
  return id < ray_tracing_.size() ? ray_tracing_[id].get() : nullptr;
}

size_t VulkanPLugin::vk_raytracing_new(RendererGpu* gpu) {
  vk_logical_device* device = device_of(gpu);
  if (!device || !device->abilities.ray_tracing) {
    tracef_error("raytracing (VK_KHR_ray_tracing_pipeline) is not supported by this GPU.");
    return static_cast<size_t>(-1);
  }
  ray_tracing_.push_back(std::make_unique<Scene>(*device));
  return ray_tracing_.size() - 1;
}

int VulkanPLugin::vk_raytracing_cleanup_resources(size_t id) {
  Scene* scene = raytracing_get(id);
  if (!scene) return 0;
  const auto top_level = scene->resources.top_level;
  top_level->current.reset();
  scene->resources = {.top_level = top_level};
  return 1;
}

int VulkanPLugin::vk_raytracing_blas_add_geometry(size_t id, GeometryCore* geometry) {
  Scene* scene = raytracing_get(id);
  const vk_vertex_buffer* part = scene ? up_to_date(geometry) : nullptr;
  if (!part || &part->device != &scene->device || !part->vertices.buffer || !part->indices.buffer) return -1;
  if (geometry->has_index_list() && geometry->get_primitive_type() != PRIMITIVE_TRIANGLES) return -1;
  auto& geometries = scene->resources.geometries;
  geometries.push_back({part->vertices.buffer, part->indices.buffer,
                        static_cast<uint32_t>(geometry->get_num_vertices()),
                        static_cast<uint32_t>(geometry->get_num_faces() / (geometry->has_index_list() ? 3 : 1)),
                        geometry->get_face_index_bits() == 16 ? VK_INDEX_TYPE_UINT16 : VK_INDEX_TYPE_UINT32});
  return static_cast<int>(geometries.size()) - 1;
}

int VulkanPLugin::vk_raytracing_build_blas(size_t id) {
  Scene* scene = raytracing_get(id);
  if (!scene) return 0;
  std::shared_ptr<vk_buffer_memory> scratch;
  for (const Scene::Geometry& geometry : scene->resources.geometries) {
    Failure failure;
    auto structure = build(scene->device, VK_GEOMETRY_TYPE_TRIANGLES_KHR, triangles_of(geometry),
                           geometry.triangle_count, nullptr, scratch, failure);
    if (!structure) return log_failure(*scene, "bottom", failure);
    scene->resources.bottom_levels.push_back(std::move(structure));
  }
  return 1;
}

int VulkanPLugin::raytracing_tlas_add_instance_data(size_t id, const mat4& transform, unsigned blas_index,
                                                    unsigned hit_group_offset, unsigned mask) {
  Scene* scene = raytracing_get(id);
  if (!scene || blas_index >= scene->resources.bottom_levels.size()) return -1;
  const uint32_t index = count_of(scene->instances);
  scene->instances.push_back({{upper_rows(transform), index, mask, hit_group_offset}, blas_index});
  return static_cast<int>(index);
}

int VulkanPLugin::raytracing_tlas_update_instance_transform(size_t id, unsigned instance_index, const mat4& transform) {
  Scene* scene = raytracing_get(id);
  if (!scene || instance_index >= scene->instances.size()) return 0;
  scene->instances[instance_index].record.transform = upper_rows(transform);
  return 1;
}

int VulkanPLugin::vk_raytracing_update_tlas_instances(size_t id) {
  Scene* scene = raytracing_get(id);
  Failure failure;
  return scene && scene->resources.instance_buffer && !scene->instances.empty() && write_instances(*scene, failure);
}

int VulkanPLugin::vk_raytracing_build_tlas(size_t id, bool update) {
  Scene* scene = raytracing_get(id);
  if (!scene) return 0;
  Scene::Resources& resources = scene->resources;
  Failure failure;
  if (!write_instances(*scene, failure)) return log_failure(*scene, "top", failure);
  const VkAccelerationStructureGeometryDataKHR instances{
      .instances = {.sType = VK_STRUCTURE_TYPE_ACCELERATION_STRUCTURE_GEOMETRY_INSTANCES_DATA_KHR,
                    .data = {resources.instance_buffer->address}}};
  // An update can move instances, but neither add any nor wake one whose bottom level was missing.
  auto existing = update ? resources.top_level->current : nullptr;
  if (existing &&
      (resources.built_instances != scene->instances.size() || existing->bottom_levels != resources.bottom_levels))
    existing.reset();
  auto structure = build(scene->device, VK_GEOMETRY_TYPE_INSTANCES_KHR, instances, count_of(scene->instances),
                         std::move(existing), resources.scratch, failure);
  if (!structure) return log_failure(*scene, "top", failure);
  structure->bottom_levels = resources.bottom_levels;
  resources.top_level->current = std::move(structure);
  resources.built_instances = scene->instances.size();
  return 1;
}

int VulkanPLugin::vk_raytracing_create_storage_image(size_t id, unsigned width, unsigned height, PIXEL_FORMAT format) {
  Scene* scene = raytracing_get(id);
  if (!scene) return 0;
  auto& ring = scene->resources.storage_image;
  if (ring && ring->current()->spec().extent.width == width && ring->current()->spec().extent.height == height)
    return 1;
  auto image = create_storage_image(scene->device, {width, height}, format);
  if (!image) return 0;
  if (!ring) ring = std::make_shared<ImageRing>();
  ring->images = {std::move(image)};
  return 1;
}

}  // namespace tvc::vulkan
