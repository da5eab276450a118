#include <utility>

#include "core/opengl/enum_tables.h"
#include "core/render/command_list.h"
#include "core/runtime/text.h"
#include "engine/core/utils.h"
#include "engine/host_api/renderer_commands.h"
#include "engine/host_api/renderer_d3d12.h"
#include "engine/host_api/renderer_descriptors.h"
#include "engine/host_api/renderer_drawing.h"
#include "engine/host_api/renderer_info.h"
#include "engine/host_api/renderer_pipelines.h"
#include "engine/host_api/renderer_state.h"
#include "engine/host_api/renderer_vulkan.h"
#include "engine/host_api/vk.h"
#include "engine/lua/binder.h"
#include "engine/lua/graphics/draws.h"
#include "engine/lua/graphics/vulkan_entries.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

/// Draws `count` vertices from `first` on as a kind of primitive: 0 triangles, 1 a triangle strip, 2 lines, 3 a line
/// strip, 4 a line loop, 5 lines and 6 a line strip with adjacency, 7 patches, 8 points, 9 a triangle fan, 10 quads, 11
/// a quad strip.
void draw_primitives(int primitive, std::int64_t count, std::int64_t first) {
  if (!is_drawable("tv_renderer.draw_primitives", first, count)) return;
  tve_renderer_draw_primitives(0, primitive, static_cast<int>(first), static_cast<int>(count));
}

/// Draws primitives `instances` times.
void draw_primitives_instancing(int primitive, std::int64_t count, std::int64_t first, std::int64_t instances) {
  if (!is_drawable("tv_renderer.draw_primitives_instancing", first, count, instances)) return;
  tve_renderer_draw_primitives_instancing(0, primitive, static_cast<int>(first), static_cast<int>(count),
                                          static_cast<int>(instances));
}

int number_only(lua_State* L, int index) { return lua_type(L, index) == LUA_TNUMBER ? arg<int>(L, index) : 0; }

/// An integer for which a numeric text does not do.
using NumberOnly = lua::detail::ReadWith<number_only>;

/// A GL constant: a number as it stands, or a name that glGetIntegerv answers to, such as "GL_MAX_TEXTURE_SIZE". A
/// text that names none refuses the call with a line, where it would read as 0 and ask GL for nothing.
struct GlConstant {
  template <typename T>
  struct Slot : lua::detail::Input<T> {
    explicit Slot(Arguments& in) : lua::detail::Input<T>{} {
      const int index = in.next++;
      if (lua_type(in.L, index) != LUA_TSTRING || lua_isnumber(in.L, index)) {
        this->value = arg<T>(in.L, index);
      } else if (const GLenum constant = tvc::gl::integer_query_named(lua_tostring(in.L, index))) {
        this->value = static_cast<T>(constant);
      } else if (refused = true; !std::exchange(in.refused, true)) {
        refuse(in.L, tvc::utils::format("\"%s\" is no name of a GL integer that it knows (give the constant's "
                                        "number, as 0x0D33 for GL_MAX_TEXTURE_SIZE)",
                                        lua_tostring(in.L, index)));
      }
    }

    bool refused = false;
  };
};

/// Switches the renderer's workarounds for a family of GPUs on with state 1, and off with any other.
void enable_gpu_bugfixes(const char* gpu_name, int state) { tve_renderer_enable_gpu_bugfixes(0, gpu_name, state == 1); }

/// Does nothing; kept for old scripts.
void gl_render_test_triangle() {}

/// Deprecated: only logs a warning.
void vk_command_list_pipeline_barrier() {
  Utils::tracef_warning("tv_renderer.command_list_pipeline_barrier() is DEPRECATED.");
}

constexpr luaL_Reg kEntries[] = {
    {"get_api_name", in_window<tve_renderer_get_api_name>},
    {"get_type", in_window<tve_renderer_get_type>},
    {"enable_state", in_window<tve_renderer_enable_state>},
    {"disable_state", in_window<tve_renderer_disable_state>},
    {"get_opengl_error", in_window<tve_renderer_get_opengl_error>},
    {"opengl_error_code_to_str", in_window<tve_renderer_get_opengl_error_code_str, param<4, Limit>>},
    {"set_vsync", in_window<TVE_C_Renderer_SetVsync>},
    {"vsync", in_window<TVE_C_Renderer_SetVsync>},
    {"get_vsync", in_window<tve_renderer_get_vsync, preset<-1>>},
    {"delay_before_swap_nv", in_window<tve_c_renderer_delay_before_swap_nv, result>},
    {"point", in_window<tve_renderer_point>},
    {"wireframe", in_window<tve_renderer_wireframe>},
    {"line", in_window<tve_renderer_wireframe>},
    {"solid", in_window<tve_renderer_solid>},
    {"set_line_width", in_window<tve_renderer_set_line_width>},
    {"set_line_stipple", in_window<tve_renderer_set_line_stipple>},
    {"set_viewport", in_window<TVE_C_Renderer_SetViewport, numbers<2, 3, 4, 5>>},
    {"set_scissor", in_window<TVE_C_Renderer_SetScissor, numbers<2, 3, 4, 5>>},
    {"set_viewport_scissor", in_window<TVE_C_Renderer_SetViewportScissor, numbers<2, 3, 4, 5>>},
    {"set_scissor_state", in_window<TVE_C_Renderer_SetScissorState>},
    {"clear_color_buffer", in_window<TVE_C_Renderer_ClearColorBuffer>},
    {"clear_depth_buffer", in_window<TVE_C_Renderer_ClearDepthBuffer>},
    {"clear_color_depth_buffers", in_window<TVE_C_Renderer_ClearColorDepthBuffers>},
    {"clear_stencil_buffer", in_window<tve_renderer_clear_stencil_buffer>},
    {"clear_color_depth_stencil_buffers", in_window<tve_renderer_clear_color_depth_stencil_buffers>},
    {"set_color_mask", in_window<tve_renderer_set_color_mask>},
    {"set_depth_test_state", in_window<TVE_C_Renderer_SetDepthTestState>},
    {"set_depth_test_func", in_window<TVE_C_Renderer_SetDepthTestFunc>},
    {"set_depth_mask", in_window<tve_renderer_set_depth_buffer_writing_state>},
    {"set_depth_buffer_writing_state", in_window<tve_renderer_set_depth_buffer_writing_state>},
    {"rasterizer_set_ccw", in_window<tve_renderer_rasterizer_set_ccw>},
    {"rasterizer_set_msaa_state", in_window<tve_renderer_rasterizer_set_msaa_state>},
    {"rasterizer_set_cull_state", in_window<TVE_C_Renderer_Rasterizer_SetCullState>},
    {"rasterizer_set_cull_face", in_window<TVE_C_Renderer_Rasterizer_SetCullFace>},
    {"rasterizer_set_polygon_mode", in_window<tve_renderer_rasterizer_set_polygon_mode>},
    {"rasterizer_apply_states", in_window<tve_renderer_rasterizer_apply_states>},
    {"ccw", in_window<tve_renderer_set_ccw>},
    {"msaa", in_window<tve_renderer_enable_msaa>},
    {"blending", in_window<tve_renderer_do_blending, param<2, StringOnly>>},
    {"blending_on", in_window<tve_renderer_do_blending, param<2, StringOnly>>},
    {"blending_off", in_window<tve_renderer_blending_off>},
    {"set_blending_equation", in_window<tve_renderer_set_blend_equation>},
    {"set_blending_color", in_window<tve_renderer_set_blend_color, param<2, Ins<4>>>},
    {"set_blending_state", in_window<TVE_C_Renderer_SetBlendingState>},
    {"set_blending_factors", in_window<TVE_C_Renderer_SetBlendingFactors>},
    {"update_fixed_mvp_matrices",
     in_window<tve_renderer_update_fixed_mvp_matrices, param<3, Fixed<true>>, param<4, Fixed<true>>>},
    {"get_api_version_major", in_window<tve_renderer_get_api_version_major>},
    {"get_api_version_minor", in_window<tve_renderer_get_api_version_minor>},
    {"get_api_version", in_window<tve_renderer_get_api_version>},
    {"get_renderer_model", in_window<tve_renderer_get_renderer_model>},
    {"get_renderer_vendor", in_window<tve_renderer_get_renderer_vendor>},
    {"get_shading_language_version", in_window<tve_renderer_get_shading_language_version>},
    {"is_opengl_es", in_window<tve_renderer_is_opengl_es, result>},
    {"get_num_opengl_extensions", in_window<tve_renderer_get_num_opengl_extensions>},
    {"get_opengl_extension", in_window<tve_renderer_get_opengl_extension>},
    {"check_opengl_extension", in_window<tve_renderer_check_opengl_extension, param<2, StringOnly>>},
    {"glx_get_server_num_extensions", in_window<tve_renderer_glx_get_server_num_extensions, result>},
    {"glx_get_server_extension", in_window<tve_renderer_glx_get_server_extension>},
    {"glx_get_client_num_extensions", in_window<tve_renderer_glx_get_client_num_extensions, result>},
    {"glx_get_client_extension", in_window<tve_renderer_glx_get_client_extension>},
    {"glx_get_renderer_info_int", in_window<tve_renderer_glx_get_renderer_info_int, result>},
    {"glx_get_renderer_info_str", in_window<tve_renderer_glx_get_renderer_info_str>},
    {"set_texture2d_state", in_window<tve_renderer_set_texture2d_state>},
    {"display_progress_bar", in_window<tve_renderer_display_progress_bar>},
    {"get_gpu_memory_dedicated_vidmem_kb_nv", in_window<tve_renderer_get_gpu_memory_dedicated_vidmem_kb_nv>},
    {"get_gpu_memory_total_available_kb_nv", in_window<tve_renderer_get_gpu_memory_total_available_kb_nv>},
    {"get_gpu_memory_current_available_kb_nv", in_window<tve_renderer_get_gpu_memory_current_available_kb_nv>},
    {"get_gpu_memory_usage_kb_nv", in_window<tve_renderer_get_gpu_memory_usage_kb_nv>},
    {"get_gpu_free_texture_memory_kb_amd", in_window<tve_renderer_get_gpu_free_texture_memory_kb_amd>},
    {"get_gpu_free_vbo_memory_kb_amd", in_window<tve_renderer_get_gpu_free_vbo_memory_kb_amd>},
    {"get_gpu_free_renderbuffer_memory_kb_amd", in_window<tve_renderer_get_gpu_free_renderbuffer_memory_kb_amd>},
    {"get_gpu_memory_total_available_kb_amd", in_window<tve_renderer_get_gpu_memory_total_available_kb_amd, integers>},
    {"get_gpu_memory_usage_kb_amd", in_window<tve_renderer_get_gpu_memory_usage_kb_amd>},
    {"get_num_gpus_amd", in_window<tve_renderer_get_num_gpus_amd>},
    {"set_depth_bias_factors", in_window<tve_renderer_set_depth_bias_factors>},
    {"set_depth_bias_state", in_window<tve_renderer_set_depth_bias_state>},
    {"shadow_mapping_prepare_light_pass", in_window<tve_renderer_shadow_mapping_prepare_light_pass>},
    {"shadow_mapping_finish_light_pass", in_window<tve_renderer_shadow_mapping_finish_light_pass>},
    {"shadow_mapping_enable_zpass_states", in_window<tve_renderer_shadow_mapping_enable_zpass_states>},
    {"shadow_mapping_disable_zpass_states", in_window<tve_renderer_shadow_mapping_disable_zpass_states>},
    {"shadow_mapping_enable_zpass_states_v2", in_window<tve_renderer_shadow_mapping_enable_zpass_states_v2>},
    {"shadow_mapping_disable_zpass_states_v2", in_window<tve_renderer_shadow_mapping_disable_zpass_states_v2>},
    {"force_buffer_object_usage", in_window<tve_renderer_force_buffer_object_usage>},
    {"get_virtual_screen", in_window<tve_renderer_get_virtual_screen>},
    {"set_virtual_screen", in_window<tve_renderer_set_virtual_screen>},
    {"get_num_virtual_screens", in_window<tve_renderer_get_num_virtual_screens>},
    {"update_virtual_screen", in_window<tve_renderer_update_virtual_screen_ctx>},
    {"memory_barrier", in_window<tve_renderer_memory_barrier>},
    {"get_num_capabilities", in_window<tve_renderer_get_num_capabilities>},
    {"get_capability_name", in_window<tve_renderer_get_capability_name>},
    {"check_capability", in_window<tve_renderer_check_capability, result>},
    {"get_capability_4i", in_window<tve_renderer_get_capability_4i>},
    {"query_create", in_window<tve_renderer_query_create>},
    {"query_kill", in_window<tve_renderer_query_kill>},
    {"query_start", in_window<tve_renderer_query_start>},
    {"query_stop", in_window<tve_renderer_query_stop>},
    {"query_is_available", in_window<tve_renderer_query_is_available>},
    {"query_get", in_window<tve_renderer_query_get>},
    {"gpu_timer_start", in_window<tve_renderer_gpu_timer_start>},
    {"gpu_timer_stop", in_window<tve_renderer_gpu_timer_stop>},
    {"gpu_timer_read", in_window<tve_renderer_gpu_timer_read>},
    {"set_clip_control", in_window<tve_renderer_set_clip_control>},
    {"set_depth_range_f", in_window<tve_renderer_set_depth_range_f>},
    {"clear_depth_f", in_window<tve_renderer_clear_depth_f>},
    {"set_depth_bounds", in_window<tve_renderer_set_depth_bounds>},
    {"tessellation_set_num_patch_vertices", in_window<tve_renderer_tessellation_set_num_patch_vertices, numbers<2>>},
    {"draw_points",
     entry<draw<"tv_renderer.draw_points", tve_renderer_draw_points>, param<1, Number>, param<2, Number>>},
    {"draw_lines", entry<draw<"tv_renderer.draw_lines", tve_renderer_draw_lines>, param<1, Number>, param<2, Number>>},
    {"draw_lines_strip",
     entry<draw<"tv_renderer.draw_lines_strip", tve_renderer_draw_lines_strip>, param<1, Number>, param<2, Number>>},
    {"draw_lines_loop",
     entry<draw<"tv_renderer.draw_lines_loop", tve_renderer_draw_lines_loop>, param<1, Number>, param<2, Number>>},
    {"draw_triangles",
     entry<draw<"tv_renderer.draw_triangles", tve_renderer_draw_triangles>, param<1, Number>, param<2, Number>>},
    {"draw_primitives", entry<draw_primitives>},
    {"draw_primitives_instancing", entry<draw_primitives_instancing>},
    {"light_model_double_side", in_window<tve_renderer_light_model_double_side>},
    {"light_set_ambient", in_window<tve_renderer_light_set_ambient, param<3, Ins<4>>>},
    {"light_set_diffuse", in_window<tve_renderer_light_set_diffuse, param<3, Ins<4>>>},
    {"light_set_specular", in_window<tve_renderer_light_set_specular, param<3, Ins<4>>>},
    {"light_set_position", in_window<tve_renderer_light_set_position, param<3, Ins<4>>>},
    {"material_set_ambient", in_window<tve_renderer_material_set_ambient, param<2, Ins<4>>>},
    {"material_set_diffuse", in_window<tve_renderer_material_set_diffuse, param<2, Ins<4>>>},
    {"material_set_specular", in_window<tve_renderer_material_set_specular, param<2, Ins<4>>>},
    {"material_set_shininess", in_window<tve_renderer_material_set_shininess>},
    {"vk_descriptorset_create", in_window<tve_renderer_descriptorset_create>},
    {"vk_descriptorset_kill", in_window<tve_renderer_descriptorset_kill>},
    {"vk_descriptorset_bind", in_window<tve_renderer_descriptorset_bind>},
    {"vk_descriptorset_build", in_window<tve_renderer_descriptorset_build>},
    {"vk_descriptorset_update", in_window<tve_renderer_descriptorset_update>},
    {"vk_descriptorset_add_resource_gpu_buffer",
     in_window<tve_renderer_descriptorset_add_resource_gpu_buffer, preset<-1>>},
    {"vk_descriptorset_update_resource_gpu_buffer", in_window<tve_renderer_descriptorset_update_resource_gpu_buffer>},
    {"vk_descriptorset_add_resource_texture", in_window<tve_renderer_descriptorset_add_resource_texture, preset<-1>>},
    {"vk_descriptorset_update_resource_texture", in_window<tve_renderer_descriptorset_update_resource_texture>},
    {"vk_descriptorset_add_resource_rt_color", in_window<tve_renderer_descriptorset_add_resource_rt_color, preset<-1>>},
    {"vk_descriptorset_update_resource_rt_color", in_window<tve_renderer_descriptorset_update_resource_rt_color>},
    {"vk_descriptorset_add_push_constant_range", in_window<tve_renderer_descriptorset_add_push_constant_range>},
    {"vk_descriptorset_push_constant_1f", in_window<tve_renderer_descriptorset_push_constant_1f>},
    {"vk_descriptorset_push_constant_4f", in_window<tve_renderer_descriptorset_push_constant_4f, param<3, Ins<4>>>},
    {"vk_descriptorset_push_constant_4x4f",
     in_window<tve_renderer_descriptorset_push_constant_4x4f, param<3, Ins<16>>>},
    {"vk_descriptorset_push_constant_1i", in_window<tve_renderer_descriptorset_push_constant_1i>},
    {"vk_descriptorset_push_constant_4i", entry<push_constant_4i>},
    {"vk_descriptorset_push_constant_object_matrix", in_window<tve_renderer_descriptorset_push_constant_object_matrix>},
    {"vk_descriptorset_push_constant_camera_view_matrix",
     in_window<tve_renderer_descriptorset_push_constant_camera_view_matrix>},
    {"vk_descriptorset_push_constant_camera_projection_matrix",
     in_window<tve_renderer_descriptorset_push_constant_camera_projection_matrix>},
    {"vk_pipeline_state_build", in_window<tve_renderer_pipeline_state_build, result>},
    {"vk_pipeline_state_build_v3", in_window<tve_renderer_pipeline_state_build_v3, result>},
    {"vk_shader_core_properties_amd_get_value", in_window<tve_vk_shader_core_properties_amd_get_value, integers>},
    {"vk_driver_properties_khr_get_value_1i",
     in_window<tve_vk_driver_properties_khr_get_value, param<5, Fixed<nullptr>>, integers>},
    {"vk_driver_properties_khr_get_value_str",
     in_window<tve_vk_driver_properties_khr_get_value, param<4, Fixed<nullptr>>, text_size<256>, integers>},
    {"pipeline_state_bind", in_window<tve_renderer_pipeline_state_bind>},
    {"pipeline_state_create", in_window<tve_renderer_pipeline_state_create>},
    {"pipeline_state_kill", in_window<tve_renderer_pipeline_state_kill>},
    {"pipeline_state_build", in_window<tve_renderer_pipeline_state_build, result, param<3, Fixed<0>>>},
    {"pipeline_state_set_attrib_4i", in_window<tve_renderer_pipeline_state_set_attrib_4i, param<3, StringOnly>>},
    {"pipeline_state_set_attrib_4f", in_window<tve_renderer_pipeline_state_set_attrib_4f, param<3, StringOnly>>},
    {"wait_for_gpu", in_window<tve_renderer_wait_for_gpu_completion>},
    {"bind_render_window", in_window<tve_renderer_bind_render_window>},
    {"set_next_frame_command_buffer", in_window<tve_renderer_set_next_frame_command_buffer>},
    {"command_list_set_swapchain_buffer_index",
     in_window<tve_renderer_command_list_set_swapchain_buffer_index, integers>},
    {"command_list_create", in_window<tve_renderer_command_list_create, param<3, NumberOnly>>},
    {"command_list_kill", in_window<tve_renderer_command_list_kill>},
    {"command_list_set_current", in_window<tve_renderer_command_list_set_current>},
    {"command_list_open", in_window<tve_renderer_command_list_open>},
    {"command_list_close", in_window<tve_renderer_command_list_close>},
    {"command_list_frame_begin", in_window<tve_renderer_command_list_frame_begin>},
    {"command_list_frame_end", in_window<tve_renderer_command_list_frame_end>},
    {"command_list_execute", in_window<tve_renderer_command_list_execute>},
    {"command_list_create_bundle",
     in_window<tve_renderer_command_list_create, param<3, Fixed<tvc::GpuCommandList::kSecondary>>>},
    {"command_list_bundle_begin", in_window<tve_renderer_command_list_bundle_begin>},
    {"command_list_bundle_end", in_window<tve_renderer_command_list_bundle_end>},
    {"vk_command_list_execute_secondary_cmd", in_window<tve_renderer_command_list_execute_secondary_cmd>},
    {"vk_command_list_execute_all_secondary_cmds", in_window<tve_renderer_command_list_execute_all_secondary_cmds>},
    {"vk_command_list_render_pass_begin", in_window<tve_renderer_command_list_render_pass_begin>},
    {"vk_command_list_render_pass_end", in_window<tve_renderer_command_list_render_pass_end>},
    {"vk_command_list_render_pass_begin_v2", in_window<tve_renderer_command_list_render_pass_begin_v2>},
    {"vk_swapchain_get_buffer_count", in_window<tve_renderer_swapchain_get_buffer_count>},
    {"vk_swapchain_get_current_buffer_index", in_window<tve_renderer_swapchain_get_current_buffer_index>},
    {"vk_swapchain_get_reset_counter", in_window<tve_renderer_swapchain_get_reset_counter>},
    {"vk_swapchain_has_changed", in_window<tve_renderer_swapchain_has_changed, result>},
    {"vk_instance_get_num_extensions", in_window<tve_vk_instance_get_num_extensions>},
    {"vk_instance_get_extension_name", in_window<tve_vk_instance_get_extension_name, integers>},
    {"vk_init", entry<tve_vk_init, result, param<1, StringOnly>>},
    {"vk_cleanup", entry<tve_vk_cleanup>},
    {"vk_get_num_gpus", in_window<tve_vk_get_num_gpus>},
    {"vk_gpu_get_name", in_window<tve_vk_gpu_get_name, integers>},
    {"vk_gpu_get_device_id", in_window<tve_vk_gpu_get_device_id, integers>},
    {"vk_gpu_is_extension_supported", is_extension_supported<tve_vk_gpu_is_extension_supported>},
    {"vk_gpu_is_extension_supported_v2", is_extension_supported<tve_renderer_vk_gpu_is_extension_supported>},
    {"vk_gpu_get_num_extensions", in_window<tve_vk_gpu_get_num_extensions, integers>},
    {"vk_gpu_get_extension_name", in_window<tve_vk_gpu_get_extension_name>},
    {"vk_gpu_get_api_version", in_window<tve_vk_gpu_get_api_version, integers>},
    {"vk_gpu_get_nvidia_driver_version", in_window<tve_vk_gpu_get_nvidia_driver_version, integers>},
    {"vk_instance_get_num_layers", in_window<tve_vk_instance_get_num_layers>},
    {"vk_instance_get_layer_name", in_window<tve_vk_instance_get_layer_name, integers>},
    {"vk_gpu_get_num_layers", in_window<tve_vk_gpu_get_num_layers, integers>},
    {"vk_gpu_get_layer_name", in_window<tve_vk_gpu_get_layer_name, integers>},
    {"vk_gpu_get_num_memory_heaps", in_window<tve_vk_gpu_get_num_memory_heaps, result, integers>},
    {"vk_gpu_get_heap_size", in_window<tve_vk_gpu_get_heap_size, result, integers>},
    {"vk_gpu_get_device_type", in_window<tve_vk_gpu_properties_get_device_type, integers>},
    {"vk_get_num_physical_device_features", in_window<tve_vk_gpu_get_num_physical_device_features, integers>},
    {"vk_get_physical_device_feature_vulkan_version",
     in_window<tve_vk_gpu_get_physical_device_feature_vulkan_version, integers>},
    {"vk_get_physical_device_feature_state", in_window<tve_vk_gpu_get_physical_device_feature_value, integers>},
    {"vk_get_physical_device_feature_name", in_window<tve_vk_gpu_get_physical_device_feature_name, integers>},
    {"vk_get_physical_device_feature_index", in_window<tve_vk_gpu_get_physical_device_feature_index, integers>},
    {"vk_get_num_physical_device_limits", in_window<tve_vk_gpu_get_num_physical_device_limits, integers>},
    {"vk_get_physical_device_limit_type", in_window<tve_vk_gpu_get_physical_device_limit_type, integers>},
    {"vk_get_physical_device_limit_name", in_window<tve_vk_gpu_get_physical_device_limit_name, integers>},
    {"vk_get_physical_device_limit_index", in_window<tve_vk_gpu_get_physical_device_limit_index, integers>},
    {"vk_get_physical_device_limit_f32", in_window<tve_vk_gpu_get_physical_device_limit_3f32, integers>},
    {"vk_get_physical_device_limit_s32", in_window<tve_vk_gpu_get_physical_device_limit_3s32, integers>},
    {"vk_get_physical_device_limit_u32", in_window<tve_vk_gpu_get_physical_device_limit_3u32, integers>},
    {"vk_get_physical_device_limit_u64", in_window<tve_vk_gpu_get_physical_device_limit_3u64, integers>},
    {"texture_sampler_create", in_window<tve_renderer_texture_sampler_create>},
    {"texture_sampler_kill", in_window<tve_renderer_texture_sampler_kill>},
    {"texture_sampler_bind", in_window<tve_renderer_texture_sampler_bind>},
    {"d3d12_texture_sampler_bind_root", in_window<tve_renderer_texture_sampler_d3d12_bind_root>},
    {"d3d12_bind_framebuffer", in_window<tve_renderer_d3d12_bind_framebuffer>},
    {"d3d12_set_graphics_root_constant_u32", in_window<tve_renderer_d3d12_set_graphics_root_constant_u32>},
    {"d3d12_font_create", in_window<tve_renderer_d3d12_font_create>},
    {"d3d12_font_add_text", in_window<tve_renderer_d3d12_add_text, param<9, StringOnly>>},
    {"d3d12_font_reset_all_text_counters", in_window<tve_renderer_d3d12_font_reset_all_text_counters>},
    {"d3d12_font_reset_text_counter", in_window<tve_renderer_d3d12_font_reset_text_counter>},
    {"conservative_rasterization_get_properties_nv",
     in_window<tve_renderer_conservative_rasterization_get_properties_nv>},
    {"conservative_rasterization_set_sub_pixel_precision_bias_nv",
     in_window<tve_renderer_conservative_rasterization_set_sub_pixel_precision_bias_nv>},
    {"shader_thread_group_get_properties_nv", in_window<tve_renderer_shader_thread_group_get_properties_nv>},
    {"vk_raytracing_get_property_value_nv", in_window<tve_vk_raytracing_get_property_value_nv, integers>},
    {"vk_raytracing_get_property_value_nv_v2", in_window<tve_renderer_vk_raytracing_get_property_value_nv, integers>},
    {"draw_mesh_tasks", entry<draw_mesh_tasks<"tv_renderer.draw_mesh_tasks">>},
    {"gl_get_integerv_1i", in_window<tve_renderer_gl_get_integerv_1i, param<2, GlConstant>>},
    {"gl_get_integerv_4i", in_window<tve_renderer_gl_get_integerv_4i, param<2, GlConstant>>},
    {"gl_get_integeri_1i", in_window<tve_renderer_gl_get_integeri_1i, param<2, GlConstant>>},
    {"_stop_dump_", _stop_dump_},
    {"gl1_draw_rgb_triangle_v1", in_window<tve_renderer_gl1_draw_rgb_triangle_v1>},
    {"osd_init", in_window<tve_renderer_evga_osd_init, result>},
    {"osd_terminate", in_window<tve_renderer_evga_osd_terminate>},
    {"osd_text_reset", in_window<tve_renderer_evga_osd_text_reset>},
    {"osd_text2d", in_window<tve_renderer_evga_osd_text2d>},
    {"osd_draw_font", in_window<tve_renderer_evga_osd_draw_font>},
    {"osd_draw_triangle", in_window<tve_renderer_evga_osd_draw_traingle>},
    {"set_current_gpu", in_window<tve_renderer_set_current_renderer_gpu>},
    {"get_current_gpu", in_window<tve_renderer_get_current_renderer_gpu>},
    {"enable_gpu_bugfixes", entry<enable_gpu_bugfixes>},
    {"back_face_culling", in_window<tve_renderer_back_face_culling>},
    {"front_face_culling", in_window<tve_renderer_front_face_culling>},
    {"gl_render_test_triangle", entry<gl_render_test_triangle>},
    {"get_max_subroutines", in_window<tve_renderer_get_max_subroutines>},
    {"get_max_vertex_attribs", in_window<tve_renderer_get_max_vertex_attribs>},
    {"set_viewport_scissor_ptr", entry<TVE_C_Renderer_SetViewportScissor_ptr, numbers<2, 3, 4, 5>>},
    {"set_scissor_ptr", entry<TVE_C_Renderer_SetScissor_ptr, numbers<2, 3, 4, 5>>},
    {"set_viewport_ptr", entry<TVE_C_Renderer_SetViewport_ptr, numbers<2, 3, 4, 5>>},
    {"clear_color_buffer_ptr", entry<TVE_C_Renderer_ClearColorBuffer_ptr>},
    {"clear_depth_buffer_ptr", entry<TVE_C_Renderer_ClearDepthBuffer_ptr>},
    {"clear_color_depth_buffers_ptr", entry<TVE_C_Renderer_ClearColorDepthBuffers_ptr>},
    {"set_depth_test_state_ptr", entry<TVE_C_Renderer_SetDepthTestState_ptr>},
    {"rasterizer_set_polygon_mode_ptr", entry<tve_renderer_rasterizer_set_polygon_mode_ptr>},
    {"rasterizer_apply_states_ptr", entry<tve_renderer_rasterizer_apply_states_ptr>},
    {"update_fixed_mvp_matrices_ptr",
     entry<tve_renderer_update_fixed_mvp_matrices_ptr, param<3, Fixed<true>>, param<4, Fixed<true>>>},
    {"set_texture2d_state_ptr", entry<tve_renderer_set_texture2d_state_ptr>},
    {"set_blending_state_ptr", entry<TVE_C_Renderer_SetBlendingState_ptr>},
    {"set_blending_factors_ptr", entry<TVE_C_Renderer_SetBlendingFactors_ptr>},
    {"texture_sampler_d3d12_bind_root", in_window<tve_renderer_texture_sampler_d3d12_bind_root>},
    {"vk_render_pass_begin", in_window<tve_renderer_command_list_render_pass_begin>},
    {"vk_render_pass_end", in_window<tve_renderer_command_list_render_pass_end>},
    {"vk_render_pass_begin_v2", in_window<tve_renderer_command_list_render_pass_begin_v2>},
    {"vk_render_pass_begin_v3", in_window<tve_renderer_command_list_render_pass_begin_v3, param<3, Ins<5>>>},
    {"vk_command_buffer_create", in_window<tve_renderer_vk_command_buffer_create>},
    {"vk_command_buffer_kill", in_window<tve_renderer_command_list_kill>},
    {"vk_command_buffer_begin", in_window<tve_renderer_command_list_open>},
    {"vk_command_buffer_end", in_window<tve_renderer_command_list_close>},
    {"vk_command_buffer_reset", in_window<tve_renderer_command_list_reset>},
    {"vk_command_buffer_execute", in_window<tve_renderer_command_list_execute>},
    {"vk_command_buffer_execute_secondary_cmd", in_window<tve_renderer_command_list_execute_secondary_cmd>},
    {"command_list_reset", in_window<tve_renderer_command_list_reset>},
    {"vk_command_list_pipeline_barrier", entry<vk_command_list_pipeline_barrier>},
    {"vk_get_feature_state", in_window<tve_renderer_vk_get_feature_state, result, integers>},
    {"vk_gpu_get_limit_ui32", in_window<tve_renderer_vk_gpu_get_limit_ui32, result>},
    {"vk_gpu_get_limit_f32", in_window<tve_renderer_vk_gpu_get_limit_f32, result>},
    {"vk_gpu_get_limit_4ui32", in_window<tve_renderer_vk_gpu_get_limit_4ui32, param<4, Outs<4>>>},
    {"vk_gpu_get_limit_4f32", in_window<tve_renderer_vk_gpu_get_limit_4f32, param<4, Outs<4>>>},
};

}  // namespace

const ScriptLibrary LuaLibTveRenderer{"renderer", kEntries};

}  // namespace tve
