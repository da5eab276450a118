#include "engine/host_api/renderer_raytracing.h"

#include "core/image/pixel_format_code.h"
#include "core/mesh/mesh.h"
#include "engine/host_api/renderer_objects.h"

using namespace tve;
using tvc::mat4;
using tvc::Renderer;

namespace {

tvc::vec3 vector_or(const float* xyz, const tvc::vec3& otherwise) {
  return xyz ? tvc::vec3(xyz[0], xyz[1], xyz[2]) : otherwise;
}

mat4 instance_transform(int window, int mesh, const float* matrix, const float* position, const float* angles,
                        const float* quaternion, const float* scale, int order) {
  if (const auto* found = with<tvc::Mesh>(window, mesh, [](tvc::Mesh& m) { return &m; }))
    return found->get_absolute_transform();
  if (matrix) return mat4(matrix);
  const tvc::vec3 euler = vector_or(angles, {});
  const tvc::quat rotation =
      quaternion ? tvc::quat(tvc::vec4(quaternion)) : tvc::quat().from_euler_xyz(euler.x, euler.y, euler.z);
  return mat4().init_transform(vector_or(position, {}), rotation, vector_or(scale, {1, 1, 1}),
                               tvc::TransformOrder(order));
}

}  // namespace

size_t tve_renderer_vk_raytracing_new(int window, size_t gpu) {
  return relay<&Renderer::vk_raytracing_new>(window, GpuIndex{gpu});
}

int tve_renderer_vk_raytracing_blas_add_geometry(int window, size_t context, int mesh) {
  return relay<&Renderer::vk_raytracing_blas_add_geometry>(window, context, MeshId{mesh});
}

int tve_renderer_vk_raytracing_build_blas(int window, size_t context) {
  return call<&Renderer::vk_raytracing_build_blas>(window, context);
}

int tve_renderer_vk_raytracing_build_mesh_blas(int window, size_t context, int mesh) {
  return relay<&Renderer::vk_raytracing_build_mesh_blas>(window, context, MeshId{mesh});
}

int tve_renderer_vk_raytracing_build_mesh_tlas(int window, size_t context, int mesh) {
  return with<tvc::Mesh>(window, mesh, [&](tvc::Mesh& m) {
    return relay<&Renderer::vk_raytracing_build_mesh_tlas>(window, context, MeshId{mesh}, m.get_absolute_transform());
  });
}

int tve_renderer_raytracing_tlas_add_instance_data(int window, size_t context, int mesh, const float* matrix,
                                                   const float* position, const float* angles, const float* quaternion,
                                                   const float* scale, int order, unsigned blas,
                                                   unsigned hit_group_offset, unsigned mask, unsigned* instance) {
  const mat4 transform = instance_transform(window, mesh, matrix, position, angles, quaternion, scale, order);
  return relay_into<&Renderer::raytracing_tlas_add_instance_data>(instance, kFirstIndex, window, context, transform,
                                                                  blas, hit_group_offset, mask);
}

int tve_renderer_raytracing_tlas_update_instance_transform(int window, size_t context, unsigned instance, int mesh,
                                                           const float* matrix, const float* position,
                                                           const float* angles, const float* quaternion,
                                                           const float* scale, int order) {
  const mat4 transform = instance_transform(window, mesh, matrix, position, angles, quaternion, scale, order);
  return call<&Renderer::raytracing_tlas_update_instance_transform>(window, context, instance, transform);
}

int tve_renderer_vk_raytracing_build_tlas(int window, size_t context, bool update) {
  return call<&Renderer::vk_raytracing_build_tlas>(window, context, update);
}

int tve_renderer_vk_raytracing_update_tlas_instances(int window, size_t context) {
  return call<&Renderer::vk_raytracing_update_tlas_instances>(window, context);
}

int tve_renderer_vk_raytracing_create_storage_image(int window, size_t context, unsigned width, unsigned height,
                                                    int format) {
  return call<&Renderer::vk_raytracing_create_storage_image>(window, context, width, height,
                                                             tvc::ConvertInt2Pf(format));
}

int tve_renderer_vk_raytracing_set_ray_recursion_depth(int window, size_t context, unsigned depth) {
  return call<&Renderer::vk_raytracing_set_ray_recursion_depth>(window, context, depth);
}

int tve_renderer_vk_raytracing_pipeline_build(int window, size_t context, int pipeline, int set, int target) {
  return relay<&Renderer::vk_raytracing_pipeline_init>(window, context, PipelineToBuild{pipeline}, set, target);
}

int tve_renderer_vk_raytracing_shader_binding_table_build(int window, size_t context, int pipeline) {
  return relay<&Renderer::vk_raytracing_shader_binding_table_init>(window, context, PipelineId{pipeline});
}

int tve_renderer_vk_raytracing_pipeline_bind(int window, int list, int pipeline) {
  return relay<&Renderer::vk_raytracing_pipeline_bind>(window, ListOrCurrent{list}, PipelineId{pipeline});
}

int tve_renderer_vk_raytracing_descriptor_set_bind(int window, int list, int set) {
  return relay<&Renderer::descriptorset_bind_raytracing>(window, ListOrCurrent{list}, set);
}

int tve_renderer_vk_raytracing_raytrace(int window, int list, size_t context, unsigned width, unsigned height,
                                        int target, size_t color_index) {
  return is_drawable(__func__, 0, width, height, Drawn::kRays) &&
         relay<&Renderer::vk_raytracing_raytrace>(window, ListOrCurrent{list}, context, width, height,
                                                  IfAny<TargetId>{target}, color_index);
}
