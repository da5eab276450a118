#include "engine/host_api/vk.h"
#include "engine/host_api/renderer_commands.h"
#include "engine/host_api/renderer_descriptors.h"
#include "engine/host_api/renderer_drawing.h"
#include "engine/host_api/renderer_info.h"
#include "engine/host_api/renderer_pipelines.h"
#include "engine/host_api/renderer_raytracing.h"
#include "engine/host_api/renderer_state.h"
#include "engine/host_api/renderer_vulkan.h"
#include "engine/lua/binder.h"
#include "engine/lua/graphics/draws.h"
#include "engine/lua/graphics/vulkan_entries.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// The index of a resource in its descriptor set, pushed as 32 bits: 4294967295 when it was not added.
struct ResourceIndex {
  template <typename>
  struct Slot {
    explicit Slot(Arguments&) {}
    size_t* get() { return &index; }
    int push(lua_State* L) const { return lua::push(L, static_cast<uint32_t>(index)); }
    size_t index = SIZE_MAX;
  };
};

/// Which of the seven parameters that describe an instance's transform, from position `First` on, a script gives.
template <int First, typename Mesh, typename Matrix, typename Position, typename Angles, typename Quaternion,
          typename Scale, typename Order>
struct Transform : param<First, Mesh>,
                   param<First + 1, Matrix>,
                   param<First + 2, Position>,
                   param<First + 3, Angles>,
                   param<First + 4, Quaternion>,
                   param<First + 5, Scale>,
                   param<First + 6, Order> {};

/// Traces a `width` by `height` grid of rays, numbers that reach the draws' check as the script gave them.
int raytracing_raytrace(int list, size_t context, std::int64_t width, std::int64_t height, int target,
                        size_t color_index) {
  return is_drawable("tv_vk.raytracing_raytrace", 0, width, height, Drawn::kRays) &&
         tve_renderer_vk_raytracing_raytrace(0, list, context, static_cast<unsigned>(width),
                                             static_cast<unsigned>(height), target, color_index);
}

using None = Fixed<nullptr>;
using NoMesh = Fixed<0>;
using NoOrder = Fixed<-1>;

template <int First>
using FromMesh = Transform<First, Plain, None, None, None, None, None, NoOrder>;
template <int First>
using FromMatrix = Transform<First, NoMesh, Ins<16>, None, None, None, None, NoOrder>;
template <int First>
using FromAngles = Transform<First, NoMesh, None, Ins<3>, Ins<3>, None, Ins<3>, Plain>;
template <int First>
using FromQuaternion = Transform<First, NoMesh, None, Ins<3>, None, Ins<4>, Ins<3>, Plain>;

/// Copies the output image of a ray-tracing context into a colour buffer of a render target.
void raytracing_copy_storage_image_to_render_target(size_t context, int target, size_t color_index) {
  tve_renderer_vk_gpu_render_target_copy_from_raytracing_storage_image(0, target, color_index, context);
}

constexpr luaL_Reg kEntries[] = {
    {"set_current_gpu", in_window<tve_renderer_set_current_renderer_gpu>},
    {"get_current_gpu", in_window<tve_renderer_get_current_renderer_gpu>},
    {"get_type", in_window<tve_renderer_get_type>},
    {"get_api_name", in_window<tve_renderer_get_api_name>},
    {"descriptorset_create", in_window<tve_renderer_descriptorset_create>},
    {"descriptorset_kill", in_window<tve_renderer_descriptorset_kill>},
    {"descriptorset_bind", in_window<tve_renderer_descriptorset_bind>},
    {"descriptorset_build", in_window<tve_renderer_descriptorset_build>},
    {"descriptorset_update", in_window<tve_renderer_descriptorset_update>},
    {"descriptorset_add_resource_gpu_buffer",
     in_window<tve_renderer_descriptorset_add_resource_gpu_buffer, param<6, ResourceIndex>, integers>},
    {"descriptorset_update_resource_gpu_buffer",
     in_window<tve_renderer_descriptorset_update_resource_gpu_buffer, integers>},
    {"descriptorset_add_resource_texture",
     in_window<tve_renderer_descriptorset_add_resource_texture, param<7, ResourceIndex>, integers>},
    {"descriptorset_update_resource_texture", in_window<tve_renderer_descriptorset_update_resource_texture, integers>},
    {"descriptorset_add_resource_empty_texture_array",
     in_window<tve_renderer_descriptorset_add_resource_empty_texture_array, param<6, ResourceIndex>, integers,
               sizes<3>>},
    {"descriptorset_update_resource_texture_array",
     in_window<tve_renderer_descriptorset_update_resource_texture_array, integers>},
    {"descriptorset_add_resource_rt_color",
     in_window<tve_renderer_descriptorset_add_resource_rt_color, param<8, ResourceIndex>, integers>},
    {"descriptorset_update_resource_rt_color",
     in_window<tve_renderer_descriptorset_update_resource_rt_color, integers>},
    {"descriptorset_push_geometry_core", in_window<tve_renderer_descriptorset_push_geometry_core>},
    {"descriptorset_add_geometry", in_window<tve_renderer_descriptorset_push_geometry_core>},
    {"descriptorset_add_all_geometry_cores_vertices",
     in_window<tve_renderer_descriptorset_add_all_geometry_cores_vertices, param<5, ResourceIndex>>},
    {"descriptorset_build_geometries_vertices_arrays",
     in_window<tve_renderer_descriptorset_add_all_geometry_cores_vertices, param<5, ResourceIndex>>},
    {"descriptorset_add_all_geometry_cores_indices",
     in_window<tve_renderer_descriptorset_add_all_geometry_cores_indices, param<5, ResourceIndex>>},
    {"descriptorset_build_geometries_indices_arrays",
     in_window<tve_renderer_descriptorset_add_all_geometry_cores_indices, param<5, ResourceIndex>>},
    {"descriptorset_add_resource_vertex_buffer",
     in_window<tve_renderer_descriptorset_add_resource_vertex_buffer, param<6, ResourceIndex>>},
    {"descriptorset_add_resource_index_buffer",
     in_window<tve_renderer_descriptorset_add_resource_index_buffer, param<6, ResourceIndex>>},
    {"descriptorset_add_resource_storage_image",
     in_window<tve_renderer_descriptorset_add_resource_storage_image, param<4, Fixed<0>>, param<5, Fixed<0>>,
               param<6, Fixed<0>>, param<9, ResourceIndex>>},
    {"descriptorset_add_resource_storage_image_from_texture",
     in_window<tve_renderer_descriptorset_add_resource_storage_image, param<3, Fixed<0>>, param<5, Fixed<0>>,
               param<6, Fixed<0>>, param<9, ResourceIndex>>},
    {"descriptorset_add_resource_storage_image_from_render_target",
     in_window<tve_renderer_descriptorset_add_resource_storage_image, param<3, Fixed<0>>, param<4, Fixed<0>>,
               param<9, ResourceIndex>>},
    {"descriptorset_update_resource_storage_image",
     in_window<tve_renderer_descriptorset_update_resource_storage_image, param<5, Fixed<0>>, param<6, Fixed<0>>,
               param<7, Fixed<0>>>},
    {"descriptorset_update_resource_storage_image_from_texture",
     in_window<tve_renderer_descriptorset_update_resource_storage_image, param<4, Fixed<0>>, param<6, Fixed<0>>,
               param<7, Fixed<0>>>},
    {"descriptorset_update_resource_storage_image_from_render_target",
     in_window<tve_renderer_descriptorset_update_resource_storage_image, param<4, Fixed<0>>, param<5, Fixed<0>>>},
    {"descriptorset_add_raytracing_storage_image",
     in_window<tve_renderer_descriptorset_add_raytracing_storage_image, param<6, ResourceIndex>>},
    {"descriptorset_update_raytracing_storage_image",
     in_window<tve_renderer_descriptorset_update_raytracing_storage_image>},
    {"descriptorset_add_raytracing_tlas",
     in_window<tve_renderer_descriptorset_add_raytracing_tlas, param<6, ResourceIndex>>},
    {"descriptorset_add_push_constant_range", in_window<tve_renderer_descriptorset_add_push_constant_range, integers>},
    {"descriptorset_push_constant_1f", in_window<tve_renderer_descriptorset_push_constant_1f, integers>},
    {"descriptorset_push_constant_4f",
     in_window<tve_renderer_descriptorset_push_constant_4f, param<3, Ins<4>>, integers>},
    {"descriptorset_push_constant_4x4f",
     in_window<tve_renderer_descriptorset_push_constant_4x4f, param<3, Ins<16>>, integers>},
    {"descriptorset_push_constant_1i", in_window<tve_renderer_descriptorset_push_constant_1i, integers>},
    {"descriptorset_push_constant_4i", entry<push_constant_4i, param<6, Int>>},
    {"descriptorset_push_constant_object_matrix",
     in_window<tve_renderer_descriptorset_push_constant_object_matrix, integers>},
    {"descriptorset_push_constant_camera_view_matrix",
     in_window<tve_renderer_descriptorset_push_constant_camera_view_matrix, integers>},
    {"descriptorset_push_constant_camera_projection_matrix",
     in_window<tve_renderer_descriptorset_push_constant_camera_projection_matrix, integers>},
    {"push_constant_1i", in_window<tve_renderer_push_constant_1i, integers>},
    {"push_constant_1f", in_window<tve_renderer_push_constant_1f, integers>},
    {"push_constant_4f", in_window<tve_renderer_push_constant_4f, param<4, Ins<4>>, integers>},
    {"pipeline_create", in_window<tve_renderer_pipeline_state_create>},
    {"pipeline_kill", in_window<tve_renderer_pipeline_state_kill>},
    {"pipeline_bind", in_window<tve_renderer_pipeline_state_bind>},
    {"pipeline_build", in_window<tve_renderer_pipeline_state_build, result>},
    {"pipeline_build_v2", in_window<tve_renderer_pipeline_state_build_v3, result>},
    {"pipeline_build_v3", in_window<tve_renderer_pipeline_state_build_v4, result>},
    {"pipeline_set_attrib_4i", in_window<tve_renderer_pipeline_state_set_attrib_4i, param<3, StringOnly>>},
    {"pipeline_set_attrib_4f", in_window<tve_renderer_pipeline_state_set_attrib_4f, param<3, StringOnly>>},
    {"frame_get_max_concurrent_frames", in_window<tve_renderer_vk_frame_get_max_concurrent_frames>},
    {"frame_get_current_frame_index", in_window<tve_renderer_vk_frame_get_active_command_buffer_index>},
    {"frame_set_current_frame_index", in_window<tve_renderer_vk_frame_set_active_command_buffer_index>},
    {"frame_get_active_command_buffer_index", in_window<tve_renderer_vk_frame_get_active_command_buffer_index>},
    {"frame_set_active_command_buffer_index", in_window<tve_renderer_vk_frame_set_active_command_buffer_index>},
    {"frame_command_buffer_begin", in_window<tve_renderer_vk_frame_command_buffer_begin, param<2, Fixed<true>>,
                                             param<3, Fixed<true>>, param<4, Fixed<false>>>},
    {"frame_command_buffer_end", in_window<tve_renderer_vk_frame_command_buffer_end, param<2, Fixed<true>>,
                                           param<3, Fixed<true>>, param<4, Fixed<false>>>},
    {"frame_command_buffer_begin_v2", in_window<tve_renderer_vk_frame_command_buffer_begin, param<4, Fixed<false>>>},
    {"frame_command_buffer_end_v2", in_window<tve_renderer_vk_frame_command_buffer_end, param<4, Fixed<false>>>},
    {"frame_command_buffer_begin_v3", in_window<tve_renderer_vk_frame_command_buffer_begin>},
    {"frame_command_buffer_end_v3", in_window<tve_renderer_vk_frame_command_buffer_end>},
    {"command_buffer_set_swapchain_image_index",
     in_window<tve_renderer_command_list_set_swapchain_buffer_index, integers>},
    {"command_buffer_create", in_window<tve_renderer_command_list_create>},
    {"command_buffer_kill", in_window<tve_renderer_command_list_kill, param<2, Number>>},
    {"command_buffer_begin", in_window<tve_renderer_command_list_open, param<2, Number>>},
    {"command_buffer_end", in_window<tve_renderer_command_list_close, param<2, Number>>},
    {"command_buffer_reset", in_window<tve_renderer_command_list_reset, param<2, Number>>},
    {"command_buffer_execute", in_window<tve_renderer_command_list_execute, param<2, Number>>},
    {"command_buffer_execute_secondary_cmd",
     in_window<tve_renderer_command_list_execute_secondary_cmd, param<2, Number>, param<3, Number>>},
    {"wait_for_gpu", in_window<tve_renderer_wait_for_gpu_completion, result>},
    {"render_pass_begin", in_window<tve_renderer_command_list_render_pass_begin>},
    {"render_pass_end", in_window<tve_renderer_command_list_render_pass_end>},
    {"render_pass_begin_v2", in_window<tve_renderer_command_list_render_pass_begin_v2>},
    {"render_pass_begin_v3", in_window<tve_renderer_command_list_render_pass_begin_v3, param<3, Ins<5>>>},
    {"swapchain_get_image_count", in_window<tve_renderer_swapchain_get_buffer_count>},
    {"swapchain_get_current_image_index", in_window<tve_renderer_swapchain_get_current_buffer_index>},
    {"swapchain_get_reset_counter", in_window<tve_renderer_swapchain_get_reset_counter>},
    {"swapchain_has_changed", in_window<tve_renderer_swapchain_has_changed, result>},
    {"set_viewport_scissor", in_window<TVE_C_Renderer_SetViewportScissor, numbers<2, 3, 4, 5>>},
    {"clear_color_depth_buffers", in_window<TVE_C_Renderer_ClearColorDepthBuffers>},
    {"sampler_create", in_window<tve_renderer_texture_sampler_create>},
    {"sampler_kill", in_window<tve_renderer_texture_sampler_kill>},
    {"sampler_bind", in_window<tve_renderer_texture_sampler_bind>},
    {"draw_mesh_tasks", entry<draw_mesh_tasks<"tv_vk.draw_mesh_tasks">>},
    {"instance_get_num_layers", in_window<tve_vk_instance_get_num_layers>},
    {"instance_get_layer_name", in_window<tve_vk_instance_get_layer_name, integers>},
    {"instance_get_num_extensions", in_window<tve_vk_instance_get_num_extensions>},
    {"instance_get_extension_name", in_window<tve_vk_instance_get_extension_name, integers>},
    {"init", entry<tve_vk_init>},
    {"get_num_gpus", in_window<tve_vk_get_num_gpus>},
    {"gpu_get_name", in_window<tve_vk_gpu_get_name, integers>},
    {"gpu_get_device_id", in_window<tve_vk_gpu_get_device_id, integers>},
    {"gpu_get_num_layers", in_window<tve_vk_gpu_get_num_layers, integers>},
    {"gpu_get_layer_name", in_window<tve_vk_gpu_get_layer_name, integers>},
    {"gpu_is_extension_supported", is_extension_supported<tve_vk_gpu_is_extension_supported>},
    {"gpu_is_extension_supported_v2", is_extension_supported<tve_renderer_vk_gpu_is_extension_supported>},
    {"gpu_get_num_extensions", in_window<tve_vk_gpu_get_num_extensions, integers>},
    {"gpu_get_extension_name", in_window<tve_vk_gpu_get_extension_name>},
    {"gpu_get_api_version", in_window<tve_vk_gpu_get_api_version, integers>},
    {"gpu_get_nvidia_driver_version", in_window<tve_vk_gpu_get_nvidia_driver_version, integers>},
    {"shader_core_properties_amd_get_value", in_window<tve_vk_shader_core_properties_amd_get_value, integers>},
    {"driver_properties_khr_get_value_1i",
     in_window<tve_vk_driver_properties_khr_get_value, param<5, Fixed<nullptr>>, integers>},
    {"driver_properties_khr_get_value_str",
     in_window<tve_vk_driver_properties_khr_get_value, param<4, Fixed<nullptr>>, text_size<256>, integers>},
    {"gpu_get_num_memory_heaps", in_window<tve_vk_gpu_get_num_memory_heaps, result, integers>},
    {"gpu_get_heap_size", in_window<tve_vk_gpu_get_heap_size, result, integers>},
    {"gpu_get_device_type", in_window<tve_vk_gpu_properties_get_device_type, integers>},
    {"get_num_physical_device_features", in_window<tve_vk_gpu_get_num_physical_device_features, integers>},
    {"get_physical_device_feature_vulkan_version",
     in_window<tve_vk_gpu_get_physical_device_feature_vulkan_version, integers>},
    {"get_physical_device_feature_state", in_window<tve_vk_gpu_get_physical_device_feature_value, integers>},
    {"get_physical_device_feature_name", in_window<tve_vk_gpu_get_physical_device_feature_name, integers>},
    {"get_physical_device_feature_index", in_window<tve_vk_gpu_get_physical_device_feature_index, integers>},
    {"get_num_physical_device_limits", in_window<tve_vk_gpu_get_num_physical_device_limits, integers>},
    {"get_physical_device_limit_type", in_window<tve_vk_gpu_get_physical_device_limit_type, integers>},
    {"get_physical_device_limit_name", in_window<tve_vk_gpu_get_physical_device_limit_name, integers>},
    {"get_physical_device_limit_index", in_window<tve_vk_gpu_get_physical_device_limit_index, integers>},
    {"get_physical_device_limit_f32", in_window<tve_vk_gpu_get_physical_device_limit_3f32, integers>},
    {"get_physical_device_limit_s32", in_window<tve_vk_gpu_get_physical_device_limit_3s32, integers>},
    {"get_physical_device_limit_u32", in_window<tve_vk_gpu_get_physical_device_limit_3u32, integers>},
    {"get_physical_device_limit_u64", in_window<tve_vk_gpu_get_physical_device_limit_3u64, integers>},
    {"gpu_get_limit_ui32", in_window<tve_renderer_vk_gpu_get_limit_ui32, result>},
    {"gpu_get_limit_f32", in_window<tve_renderer_vk_gpu_get_limit_f32, result>},
    {"gpu_get_limit_4ui32", in_window<tve_renderer_vk_gpu_get_limit_4ui32, param<4, Outs<4>>>},
    {"gpu_get_limit_4f32", in_window<tve_renderer_vk_gpu_get_limit_4f32, param<4, Outs<4>>>},
    {"raytracing_get_property_value_nv", in_window<tve_vk_raytracing_get_property_value_nv, integers>},
    {"raytracing_get_property_value_nv_v2", in_window<tve_renderer_vk_raytracing_get_property_value_nv, integers>},
    {"mesh_shader_get_property_value_nv", in_window<tve_renderer_vk_mesh_shader_get_property_value_nv, integers>},
    {"raytracing_pipeline_get_property_value_u32",
     in_window<tve_vk_raytracing_pipeline_get_property_value_u32, integers>},
    {"raytracing_acceleration_structure_get_property_value_u32",
     in_window<tve_vk_raytracing_acceleration_structure_get_property_value_u32, integers>},
    {"raytracing_acceleration_structure_get_property_value_u64",
     in_window<tve_vk_raytracing_acceleration_structure_get_property_value_u64, integers>},
    {"raytracing_new", in_window<tve_renderer_vk_raytracing_new, result, integers>},
    {"raytracing_blas_add_geometry", in_window<tve_renderer_vk_raytracing_blas_add_geometry, result, integers>},
    {"raytracing_build_blas", in_window<tve_renderer_vk_raytracing_build_blas, result, integers>},
    {"raytracing_tlas_add_instance_data",
     in_window<tve_renderer_raytracing_tlas_add_instance_data, FromMesh<3>, preset<-1>, integers>},
    {"raytracing_tlas_add_instance_data_v2",
     in_window<tve_renderer_raytracing_tlas_add_instance_data, FromAngles<3>, preset<-1>, integers>},
    {"raytracing_tlas_add_instance_data_v3",
     in_window<tve_renderer_raytracing_tlas_add_instance_data, FromQuaternion<3>, preset<-1>, integers>},
    {"raytracing_tlas_add_instance_data_v4",
     in_window<tve_renderer_raytracing_tlas_add_instance_data, FromMatrix<3>, preset<-1>, integers>},
    {"raytracing_tlas_update_instance_transform",
     in_window<tve_renderer_raytracing_tlas_update_instance_transform, result, FromMesh<4>, integers>},
    {"raytracing_tlas_update_instance_transform_v2",
     in_window<tve_renderer_raytracing_tlas_update_instance_transform, result, FromAngles<4>, integers>},
    {"raytracing_tlas_update_instance_transform_v3",
     in_window<tve_renderer_raytracing_tlas_update_instance_transform, result, FromQuaternion<4>, integers>},
    {"raytracing_tlas_update_instance_transform_v4",
     in_window<tve_renderer_raytracing_tlas_update_instance_transform, result, FromMatrix<4>, integers>},
    {"raytracing_build_tlas",
     in_window<tve_renderer_vk_raytracing_build_tlas, result, param<3, Fixed<false>>, integers>},
    {"raytracing_update_tlas",
     in_window<tve_renderer_vk_raytracing_build_tlas, result, param<3, Fixed<true>>, integers>},
    {"raytracing_set_ray_recursion_depth", in_window<tve_renderer_vk_raytracing_set_ray_recursion_depth, integers>},
    {"raytracing_pipeline_build", in_window<tve_renderer_vk_raytracing_pipeline_build, result, integers>},
    {"raytracing_pipeline_bind", in_window<tve_renderer_vk_raytracing_pipeline_bind, result>},
    {"raytracing_descriptorset_bind", in_window<tve_renderer_vk_raytracing_descriptor_set_bind, result>},
    {"raytracing_shader_binding_table_build",
     in_window<tve_renderer_vk_raytracing_shader_binding_table_build, result, integers>},
    {"raytracing_raytrace", entry<raytracing_raytrace, result, integers>},
    {"raytracing_create_storage_image",
     in_window<tve_renderer_vk_raytracing_create_storage_image, result, integers, sizes<3, 4>>},
    {"raytracing_copy_storage_image_to_render_target", entry<raytracing_copy_storage_image_to_render_target, integers>},
    {"render_target_copy_color", in_window<tve_renderer_render_target_copy_color, integers>},
    {"render_target_update_color_layout", in_window<tve_renderer_render_target_update_color_layout, integers>},
    {"render_target_update_color_layout_v2", in_window<tve_renderer_render_target_update_color_layout_v2, integers>},
    {"render_target_update_color_layout_v4", in_window<tve_renderer_render_target_update_color_layout_v4, integers>},
    {"command_buffer_op", in_window<tve_renderer_vk_command_buffer_op, result>},
    {"storage_image_create", in_window<tve_renderer_vk_create_storage_image, integers, sizes<3, 4>>},
    {"storage_image_kill", in_window<tve_renderer_vk_kill_storage_image>},
    {"storage_image_copy_to_render_target",
     in_window<tve_renderer_vk_gpu_render_target_copy_from_storage_image, integers>},
    {"storage_image_copy_to_texture", in_window<tve_renderer_vk_texture_copy_from_storage_image>},
    {"get_msaa_samples", in_window<tve_renderer_get_msaa_samples>},
    {"set_polygon_mode", in_window<tve_renderer_vk_set_polygon_mode>},
};

}  // namespace

const ScriptLibrary LuaLibTveVk{"vk", kEntries};

}  // namespace tve
