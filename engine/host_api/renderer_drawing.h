#pragma once

#include <cstdint>

// Draw calls, and the OpenGL states, queries and shadow passes around them. Each function gives 1, or 0 for an unknown
// window or a null argument.

// --- Draws of whatever vertex data is bound. Their numbers are 32 bits with a sign, as OpenGL takes them, also where
// the parameter is unsigned: a script's -1 is -1. A draw with a negative number, one whose vertex numbers reach 2^31,
// or one that comes to more than 2^32 vertices with its instances, is refused with a warning and 0 (see `is_drawable`
// below).

/// Draws `count` vertices, starting at `first`, as points.
int tve_renderer_draw_points(int window, unsigned count, unsigned first);
/// Draws `count` vertices, starting at `first`, as lines: each two vertices make one.
int tve_renderer_draw_lines(int window, unsigned count, unsigned first);
/// Draws `count` vertices, starting at `first`, as a line strip: one line through them in turn.
int tve_renderer_draw_lines_strip(int window, unsigned count, unsigned first);
/// Draws `count` vertices, starting at `first`, as a line loop: a line strip whose last vertex is joined to the first.
int tve_renderer_draw_lines_loop(int window, unsigned count, unsigned first);
/// Draws `count` vertices, starting at `first`, as triangles: each three vertices make one.
int tve_renderer_draw_triangles(int window, unsigned count, unsigned first);

/// Draws vertices as a kind of primitive: 0 triangles, 1 a triangle strip, 2 lines, 3 a line strip, 4 a line loop, 5
/// lines and 6 a line strip with adjacency, 7 patches, 8 points, 9 a triangle fan, 10 quads, 11 a quad strip.
int tve_renderer_draw_primitives(int window, int primitive, int first, int count);

/// Draws primitives `instances` times, and once when that is 0.
int tve_renderer_draw_primitives_instancing(int window, int primitive, int first, int count, int instances);

/// Launches `count` work groups of the bound mesh or task shader, numbered from `first`; refused as a draw is.
int tve_renderer_draw_mesh_tasks(int window, unsigned first, unsigned count);

/// Sets how many vertices make a patch: on OpenGL from 1 to GL_MAX_PATCH_VERTICES, where a larger count is lowered to
/// that and a smaller one refused with a warning. The Vulkan renderer's patches always have 3 vertices.
int tve_renderer_tessellation_set_num_patch_vertices(int window, int count);

// --- States by name

/// Switches an OpenGL state such as "GL_PROGRAM_POINT_SIZE" on or off. An unknown name does nothing.
int tve_renderer_enable_state(int window, const char* name);
int tve_renderer_disable_state(int window, const char* name);

/// Makes what shaders wrote visible to the uses that the text names, such as "GL_SHADER_STORAGE_BARRIER_BIT".
int tve_renderer_memory_barrier(int window, const char* barriers);

/// Forces a usage on the vertex and on the index buffers made from now on: 0 none, 1 to 3 static, 4 to 6 dynamic, 7 to
/// 9 stream, each as draw, read and copy.
int tve_renderer_force_buffer_object_usage(int window, unsigned vertex_usage, unsigned index_usage);

// --- Queries and GPU timers

/// Creates a query.
int tve_renderer_query_create(int window, unsigned* query);

/// Deletes a query.
int tve_renderer_query_kill(int window, unsigned query);

/// Starts or stops counting what `kind` names, such as "GL_PRIMITIVES_SUBMITTED_ARB" or "GL_TIME_ELAPSED".
int tve_renderer_query_start(int window, unsigned query, const char* kind);
int tve_renderer_query_stop(int window, unsigned query, const char* kind);

/// Gets whether a query's result can be had without waiting.
int tve_renderer_query_is_available(int window, unsigned query, bool* available);

/// Gets a query's result, waiting for it if need be.
int tve_renderer_query_get(int window, unsigned query, int* value);

/// Starts a new timer of the GPU's work.
int tve_renderer_gpu_timer_start(int window, unsigned* timer);

/// Stops a timer.
int tve_renderer_gpu_timer_stop(int window, unsigned timer);

/// Gets the time of a stopped timer in nanoseconds, and deletes the timer.
int tve_renderer_gpu_timer_read(int window, unsigned timer, unsigned* nanoseconds);

// --- Shadow maps

/// Sets the depth states for a pass that adds a light, binds the target's depth texture for comparison, and gives the
/// program the light camera's "tve3d_TextureMatrix". The target, the camera and the program may each be missing.
int tve_renderer_shadow_mapping_prepare_light_pass(int window, int target, unsigned texture_unit, int light_camera,
                                                   int program);

/// Ends a pass that adds a light.
int tve_renderer_shadow_mapping_finish_light_pass(int window, int target, unsigned texture_unit);

/// Enters or leaves the states for drawing depth only.
int tve_renderer_shadow_mapping_enable_zpass_states(int window);
int tve_renderer_shadow_mapping_disable_zpass_states(int window);

/// Enters or leaves the states for drawing depth only, culling nothing (0), back faces (1) or front faces (2).
int tve_renderer_shadow_mapping_enable_zpass_states_v2(int window, int cull_mode);
int tve_renderer_shadow_mapping_disable_zpass_states_v2(int window, int cull_mode);

namespace tve {

/// What a draw call counts: vertices, the work groups of mesh shaders, or rays, whose `count` by `instances` is the
/// width by the height of their grid.
enum class Drawn { kVertices, kWorkGroups, kRays };

/// Whether a draw's numbers are ones that both renderers take: `first`, `count` and `instances` of 0 or more, the
/// last one drawn numbered below 2^31, and at most 2^32 drawn with the instances (more can only be a slip, one that
/// would keep a software driver busy for minutes). A number of 32 bits is read as the signed 32 bits that OpenGL
/// takes, so a negative one that came through an unsigned parameter, as a script's -1 does, is refused as what it was;
/// a wider one, which a caller such as a script may give before it is cut to a parameter of 32 bits, is refused as it
/// is. A refusal is logged with `entry` and the numbers.
bool is_drawable(const char* entry, std::int64_t first, std::int64_t count, std::int64_t instances = 1,
                 Drawn drawn = Drawn::kVertices);

}  // namespace tve
