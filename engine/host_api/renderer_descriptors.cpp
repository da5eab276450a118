#include "engine/host_api/renderer_descriptors.h"

#include "core/scene/camera.h"
#include "engine/host_api/renderer_objects.h"

using namespace tve;
using tvc::Renderer;

namespace {

constexpr int kCurrentList = 0;
constexpr size_t kMatrixSize = 16;

template <auto Operation, typename... Arguments>
int add(int window, size_t* index, Arguments... arguments) {
  size_t unwanted = 0;
  return relay_into<Operation>(index ? index : &unwanted, kFirstIndex, window, arguments...);
}

template <typename Value>
int push(int window, int list, int set, const Value* values, size_t count, size_t offset, int stages) {
  return values && relay<&Renderer::descriptorset_push_constants>(window, ListOrCurrent{list}, set, values,
                                                                  count * sizeof(Value), offset, stages);
}

template <auto Matrix>
int push_camera_matrix(int window, int set, int camera, size_t offset, int stages) {
  return with<tvc::Camera>(window, camera, [&](const tvc::Camera& c) {
    return push(window, kCurrentList, set, (c.*Matrix)().ptr(), kMatrixSize, offset, stages);
  });
}

}  // namespace

int tve_renderer_descriptorset_create(int window, int* set) {
  return relay_into<&Renderer::descriptorset_create>(set, kFirstId, window, WindowGpu{});
}

int tve_renderer_descriptorset_kill(int window, int set) {
  return set != 0 && call<&Renderer::descriptorset_kill>(window, set);
}

int tve_renderer_descriptorset_build(int window, int set) { return call<&Renderer::descriptorset_build>(window, set); }

int tve_renderer_descriptorset_update(int window, int set) {
  return call<&Renderer::descriptorset_update>(window, set);
}

int tve_renderer_descriptorset_bind(int window, int set) { return call<&Renderer::descriptorset_bind>(window, set); }

int tve_renderer_descriptorset_add_resource_gpu_buffer(int window, int set, int buffer, size_t binding, int stages,
                                                       size_t* index) {
  return add<&Renderer::descriptorset_add_resource_gpu_buffer>(window, index, set, BufferId{buffer}, binding, stages);
}

int tve_renderer_descriptorset_update_resource_gpu_buffer(int window, int set, size_t index, int buffer, size_t binding,
                                                          int stages) {
  return relay<&Renderer::descriptorset_update_resource_gpu_buffer>(window, set, index, BufferId{buffer}, binding,
                                                                    stages);
}

int tve_renderer_descriptorset_add_resource_vertex_buffer(int window, int set, int mesh, size_t binding, int stages,
                                                          size_t* index) {
  return add<&Renderer::descriptorset_add_resource_vertex_buffer>(window, index, set, MeshId{mesh}, binding, stages);
}

int tve_renderer_descriptorset_add_resource_index_buffer(int window, int set, int mesh, size_t binding, int stages,
                                                         size_t* index) {
  return add<&Renderer::descriptorset_add_resource_index_buffer>(window, index, set, MeshId{mesh}, binding, stages);
}

int tve_renderer_descriptorset_push_geometry_core(int window, int set, int mesh) {
  return relay<&Renderer::descriptorset_push_geometry_core>(window, set, MeshId{mesh});
}

int tve_renderer_descriptorset_add_all_geometry_cores_vertices(int window, int set, size_t binding, int stages,
                                                               size_t* index) {
  return add<&Renderer::descriptorset_add_all_geometry_cores_vertices>(window, index, set, binding, stages);
}

int tve_renderer_descriptorset_add_all_geometry_cores_indices(int window, int set, size_t binding, int stages,
                                                              size_t* index) {
  return add<&Renderer::descriptorset_add_all_geometry_cores_indices>(window, index, set, binding, stages);
}

int tve_renderer_descriptorset_add_resource_texture(int window, int set, int texture, int sampler, size_t binding,
                                                    int stages, size_t* index) {
  return add<&Renderer::descriptorset_add_resource_texture>(window, index, set, TextureId{texture},
                                                            IfAny<SamplerId>{sampler}, binding, stages);
}

int tve_renderer_descriptorset_update_resource_texture(int window, int set, size_t index, int texture, int sampler,
                                                       size_t binding, int stages) {
  return relay<&Renderer::descriptorset_update_resource_texture>(window, set, index, TextureId{texture},
                                                                 IfAny<SamplerId>{sampler}, binding, stages);
}

int tve_renderer_descriptorset_add_resource_empty_texture_array(int window, int set, unsigned count, size_t binding,
                                                                int stages, size_t* index) {
  return index && add<&Renderer::descriptorset_add_empty_texture_array>(window, index, set, count, binding, stages);
}

int tve_renderer_descriptorset_update_resource_texture_array(int window, int set, size_t index, size_t element,
                                                             int texture, int sampler) {
  return relay<&Renderer::descriptorset_update_texture_array>(window, set, index, element, TextureId{texture},
                                                              IfAny<SamplerId>{sampler});
}

int tve_renderer_descriptorset_add_resource_rt_color(int window, int set, int target, size_t color_index, int sampler,
                                                     size_t binding, int stages, size_t* index) {
  return add<&Renderer::descriptorset_add_resource_rt_color>(window, index, set, TargetId{target}, color_index,
                                                             IfAny<SamplerId>{sampler}, binding, stages);
}

int tve_renderer_descriptorset_update_resource_rt_color(int window, int set, size_t index, int target,
                                                        size_t color_index, int sampler, size_t binding, int stages) {
  return relay<&Renderer::descriptorset_update_resource_rt_color>(window, set, index, TargetId{target}, color_index,
                                                                  IfAny<SamplerId>{sampler}, binding, stages);
}

int tve_renderer_descriptorset_add_resource_storage_image(int window, int set, int image, int texture, int target,
                                                          size_t color_index, size_t binding, int stages,
                                                          size_t* index) {
  return add<&Renderer::descriptorset_add_resource_storage_image>(
      window, index, set, image, IfAny<TextureId>{texture}, IfAny<TargetId>{target}, color_index, binding, stages);
}

int tve_renderer_descriptorset_update_resource_storage_image(int window, int set, size_t index, int image, int texture,
                                                             int target, size_t color_index, size_t binding,
                                                             int stages) {
  return relay<&Renderer::descriptorset_update_storage_image>(window, set, index, image, IfAny<TextureId>{texture},
                                                              IfAny<TargetId>{target}, color_index, binding, stages);
}

int tve_renderer_descriptorset_add_raytracing_storage_image(int window, int set, size_t context, size_t binding,
                                                            int stages, size_t* index) {
  return add<&Renderer::descriptorset_add_raytracing_storage_image>(window, index, set, context, binding, stages);
}

int tve_renderer_descriptorset_update_raytracing_storage_image(int window, int set, size_t index, size_t context,
                                                               size_t binding, int stages) {
  return call<&Renderer::descriptorset_update_raytracing_storage_image>(window, set, index, context, binding, stages);
}

int tve_renderer_descriptorset_add_raytracing_tlas(int window, int set, size_t context, size_t binding, int stages,
                                                   size_t* index) {
  return add<&Renderer::descriptorset_add_raytracing_acceleration_structure>(window, index, set, context, binding,
                                                                             stages);
}

int tve_renderer_descriptorset_add_push_constant_range(int window, int set, size_t size, size_t offset, int stages) {
  return call<&Renderer::descriptorset_add_push_constant_range>(window, set, size, offset, stages);
}

int tve_renderer_descriptorset_push_constant_1f(int window, int set, float value, size_t offset, int stages) {
  return push(window, kCurrentList, set, &value, 1, offset, stages);
}

int tve_renderer_descriptorset_push_constant_4f(int window, int set, const float* values, size_t offset, int stages) {
  return push(window, kCurrentList, set, values, 4, offset, stages);
}

int tve_renderer_descriptorset_push_constant_4x4f(int window, int set, const float* values, size_t offset, int stages) {
  return push(window, kCurrentList, set, values, kMatrixSize, offset, stages);
}

int tve_renderer_descriptorset_push_constant_1i(int window, int set, int value, size_t offset, int stages) {
  return push(window, kCurrentList, set, &value, 1, offset, stages);
}

int tve_renderer_descriptorset_push_constant_4i(int window, int set, const int* values, size_t offset, int stages) {
  return push(window, kCurrentList, set, values, 4, offset, stages);
}

int tve_renderer_descriptorset_push_constant_object_matrix(int window, int set, int object, size_t offset, int stages) {
  return with<tvc::Object>(window, object, [&](const tvc::Object& o) {
    return push(window, kCurrentList, set, o.get_transform().ptr(), kMatrixSize, offset, stages);
  });
}

int tve_renderer_descriptorset_push_constant_camera_view_matrix(int window, int set, int camera, size_t offset,
                                                                int stages) {
  return push_camera_matrix<&tvc::Camera::get_view_matrix>(window, set, camera, offset, stages);
}

int tve_renderer_descriptorset_push_constant_camera_projection_matrix(int window, int set, int camera, size_t offset,
                                                                      int stages) {
  return push_camera_matrix<&tvc::Camera::get_projection_matrix>(window, set, camera, offset, stages);
}

int tve_renderer_push_constant_1f(int window, int list, int set, float value, size_t offset, int stages) {
  return push(window, list, set, &value, 1, offset, stages);
}

int tve_renderer_push_constant_4f(int window, int list, int set, const float* values, size_t offset, int stages) {
  return push(window, list, set, values, 4, offset, stages);
}

int tve_renderer_push_constant_1i(int window, int list, int set, int value, size_t offset, int stages) {
  return push(window, list, set, &value, 1, offset, stages);
}
