#include "engine/host_api/render_target.h"
#include "core/image/pixel_format.h"
#include "engine/lua/binder.h"
#include "engine/lua/libraries.h"

namespace tve {
namespace {

using namespace lua;

constexpr int kRgba = tvc::PIXEL_FORMAT_RGBA_U8;

/// Creates a target with `num_color_targets` colour textures of a pixel format, and gives its id or 0. The depth buffer
/// is a texture too with `depth_texture`.
int create_ex_v5(int width, int height, size_t num_color_targets, int format, bool linear_filtering, bool clamp_to_edge,
                 int samples, bool depth_texture, bool mipmaps) {
  int target = 0;
  tve_gpu_render_target_create(0, &target, width, height, format, num_color_targets, linear_filtering, clamp_to_edge,
                               samples, depth_texture, mipmaps);
  return target;
}

/// Creates a target without mipmaps, whose depth buffer is a texture too with `depth_texture`.
int create_ex_v4(int width, int height, size_t num_color_targets, int format, bool linear_filtering, bool clamp_to_edge,
                 int samples, bool depth_texture) {
  return create_ex_v5(width, height, num_color_targets, format, linear_filtering, clamp_to_edge, samples, depth_texture,
                      false);
}

/// Creates a target with several colour textures and a depth buffer.
int create_ex_v3(int width, int height, size_t num_color_targets, int format, bool linear_filtering, bool clamp_to_edge,
                 int samples) {
  return create_ex_v4(width, height, num_color_targets, format, linear_filtering, clamp_to_edge, samples, false);
}

/// Creates a target with one colour texture and a depth buffer.
int create_ex_v2(int width, int height, int format, bool linear_filtering, bool clamp_to_edge, int samples) {
  return create_ex_v3(width, height, 1, format, linear_filtering, clamp_to_edge, samples);
}

/// Creates a target with one colour texture, clamped at its edges, and a depth buffer.
int create_ex(int width, int height, int format, bool linear_filtering, int samples) {
  return create_ex_v2(width, height, format, linear_filtering, true, samples);
}

/// Creates a target with several unfiltered RGBA textures and a depth buffer.
int create_v2(int width, int height, size_t num_color_targets) {
  return create_ex_v3(width, height, num_color_targets, kRgba, false, true, 0);
}

/// Creates a target with one unfiltered RGBA texture and a depth buffer.
int create(int width, int height) { return create_v2(width, height, 1); }

/// Creates a target without any buffers, for `init_2d_v1`. The id is a float.
double alloc() {
  int target = 0;
  tve_gpu_render_target_alloc(0, &target);
  return target;
}

/// Gives an allocated target one filtered RGBA texture and a depth buffer.
void init_2d_v1(int target, int width, int height) {
  tve_gpu_render_target_init_2d(0, target, width, height, kRgba, 1, true, true, true, 0, false);
}

/// Copies one colour buffer of a target when `color` is 1, and its depth buffer when `depth` is 1, into another.
void resolve_multisampling_v2(int source, int destination, size_t source_index, size_t destination_index, int color,
                              int depth) {
  tve_gpu_render_target_resolve_multisampling_v2(0, source, destination, source_index, destination_index, color == 1,
                                                 depth == 1);
}

constexpr luaL_Reg kEntries[] = {
    {"create", entry<create, result, sizes<1, 2>>},
    {"create_v2", entry<create_v2, result, sizes<1, 2>>},
    {"create_rb", in_window<tve_gpu_render_target_create_rb_depth_color, param<7, Fixed<1>>, sizes<3, 4>>},
    {"create_rb_v2", in_window<tve_gpu_render_target_create_rb_depth_color, sizes<3, 4>>},
    {"create_ex", entry<create_ex, result, sizes<1, 2>>},
    {"create_ex_v2", entry<create_ex_v2, result, sizes<1, 2>>},
    {"create_ex_v3", entry<create_ex_v3, result, sizes<1, 2>>},
    {"create_ex_v4", entry<create_ex_v4, result, sizes<1, 2>>},
    {"create_ex_v5", entry<create_ex_v5, result, sizes<1, 2>>},
    {"create_rect", in_window<tve_gpu_render_target_create_rect, param<5, Fixed<kRgba>>, param<6, Fixed<true>>,
                              param<7, Fixed<0>>, sizes<3, 4>>},
    {"create_cubemap", in_window<tve_gpu_render_target_create_cube, sizes<3>>},
    {"cubemap_set_draw_face", in_window<tve_gpu_render_target_cubemap_set_draw_face>},
    {"create_array2d", in_window<tve_gpu_render_target_create_2d_array, sizes<5, 6>>},
    {"array2d_set_draw_layer", in_window<tve_gpu_render_target_2d_array_set_draw_layer>},
    {"create_depth", in_window<tve_gpu_render_target_create_depth_only, sizes<3, 4>>},
    {"create_depth_rect", in_window<tve_gpu_render_target_create_depth_only_rect, sizes<3, 4>>},
    {"kill", in_window<tve_gpu_render_target_kill>},
    {"get_current", in_window<tve_gpu_render_target_get_current>},
    {"bind", in_window<tve_gpu_render_target_bind, param<3, Fixed<true>>>},
    {"bind_v2", in_window<tve_gpu_render_target_bind_v2, param<3, Fixed<true>>>},
    {"activate", in_window<tve_gpu_render_target_bind, param<3, Fixed<true>>>},
    {"unbind", in_window<tve_gpu_render_target_bind, param<3, Fixed<false>>>},
    {"unbind_v2", in_window<tve_gpu_render_target_bind_v2, param<3, Fixed<false>>>},
    {"deactivate", in_window<tve_gpu_render_target_bind, param<3, Fixed<false>>>},
    {"execute_cmd_buffer", in_window<tve_gpu_render_target_submit>},
    {"submit", in_window<tve_gpu_render_target_submit>},
    {"execute_cmd_buffer_v2", in_window<tve_gpu_render_target_submit_v2>},
    {"submit_v2", in_window<tve_gpu_render_target_submit_v2>},
    {"use_with_syphon", in_window<tve_gpu_render_target_use_with_syphon>},
    {"resize", in_window<tve_gpu_render_target_resize, sizes<3, 4>>},
    {"clear_color_buffer", in_window<tve_gpu_render_target_clear_color_buffer>},
    {"clear_depth_buffer", in_window<tve_gpu_render_target_clear_depth_buffer>},
    {"resolve_multisampling", in_window<tve_gpu_render_target_resolve_multisampling>},
    {"resolve_multisampling_v2", entry<resolve_multisampling_v2>},
    {"apply_cmaa_intel", in_window<tve_gpu_render_target_apply_cmaa_intel>},
    {"alloc", entry<alloc, result>},
    {"init_2d_v1", entry<init_2d_v1, sizes<2, 3>>},
    {"d3d12_set_optimized_clear_color", in_window<tve_gpu_render_target_d3d12_set_optimized_clear_color>},
    {"d3d12_set_texture_update_options", in_window<tve_gpu_render_target_d3d12_set_texture_update_options>},
    {"d3d12_set_color_handle_index", in_window<tve_gpu_render_target_d3d12_set_color_handle_index>},
    {"d3d12_set_depth_handle_index", in_window<tve_gpu_render_target_d3d12_set_depth_handle_index>},
    {"vk_set_command_buffer_swapchain_buffer_index",
     in_window<tve_gpu_render_target_set_command_buffer_swapchain_buffer_index>},
};

}  // namespace

const ScriptLibrary LuaLibTveRenderTarget{"render_target", kEntries};

}  // namespace tve
