#pragma once

// Render targets: off-screen destinations for drawing. They belong to a window's renderer and are no scene nodes.
// Each function gives 1, or 0 for an unknown window or target. `format` is a tvc::PIXEL_FORMAT code, such as 3 for
// RGBA bytes; `samples` is 0 for no multisampling.

#include <cstddef>

/// Creates a target of up to 8 colour textures and a depth buffer, which is a texture too with `depth_texture`.
int tve_gpu_render_target_create(int window, int* target, int width, int height, int format, size_t num_color_targets,
                                 bool linear_filtering, bool clamp_to_edge, int samples, bool depth_texture,
                                 bool mipmaps);

/// Creates a target of render buffers, which shaders cannot sample: resolve it into another.
int tve_gpu_render_target_create_rb_depth_color(int window, int* target, int width, int height, int format, int samples,
                                                size_t num_color_targets);

/// Creates a target whose colour is a rectangle texture, addressed in pixels.
int tve_gpu_render_target_create_rect(int window, int* target, int width, int height, int format, bool linear_filtering,
                                      int samples);

/// Creates a target whose colour is an array texture. `depth_mode` is 2 for a depth buffer, 3 for a depth texture and 0
/// for neither.
int tve_gpu_render_target_create_2d_array(int window, int* target, size_t num_layers, bool layers_as_color_targets,
                                          int width, int height, int format, int depth_mode, bool linear_filtering,
                                          bool clamp_to_edge);

/// Creates a cube-map target. `depth_mode` is 1 for a depth cube map, 2 for a depth buffer, 3 for a 2D depth texture
/// and 0 for none.
int tve_gpu_render_target_create_cube(int window, int* target, int size, int format, int with_color, int depth_mode,
                                      bool linear_filtering, bool clamp_to_edge);

/// Creates a target that has only a depth texture (a 2D or a rectangle one), as a shadow map needs.
int tve_gpu_render_target_create_depth_only(int window, int* target, int width, int height, bool linear_filtering);
int tve_gpu_render_target_create_depth_only_rect(int window, int* target, int width, int height, bool linear_filtering);

/// Creates a target without any buffers, so that options can be set before it is initialised.
int tve_gpu_render_target_alloc(int window, int* target);

/// Gives an allocated target its buffers.
int tve_gpu_render_target_init_2d(int window, int target, int width, int height, int format, size_t num_color_targets,
                                  bool depth_as_renderbuffer, bool linear_filtering, bool clamp_to_edge, int samples,
                                  bool mipmaps);

/// Chooses the layer of an array target that is drawn into.
int tve_gpu_render_target_2d_array_set_draw_layer(int window, int target, size_t layer);

/// Chooses the face of a cube-map target that is drawn into: 0 to 5 for +X, -X, +Y, -Y, +Z and -Z.
int tve_gpu_render_target_cubemap_set_draw_face(int window, int target, int face);

/// Ties one of a Vulkan target's command buffers to an image of the swapchain.
int tve_gpu_render_target_set_command_buffer_swapchain_buffer_index(int window, int target, size_t command_buffer,
                                                                    unsigned swapchain_buffer);

/// Stores an option that only a Direct3D 12 renderer reads.
int tve_gpu_render_target_d3d12_set_optimized_clear_color(int window, int target, float r, float g, float b, float a);
int tve_gpu_render_target_d3d12_set_texture_update_options(int window, int target, unsigned first, unsigned second);
int tve_gpu_render_target_d3d12_set_color_handle_index(int window, int target, size_t color_index, size_t handle);
int tve_gpu_render_target_d3d12_set_depth_handle_index(int window, int target, size_t handle);

// --- The rest act on the calling thread's window, whatever `window` is.

/// Deletes a target.
int tve_gpu_render_target_kill(int window, int target);

/// Gets the target that is drawn into; 0 for the window.
int tve_gpu_render_target_get_current(int window, int* target);

/// Starts or ends drawing into a target. Binds nest; target 0 returns to the window.
int tve_gpu_render_target_bind(int window, int target, bool bind);

/// Starts or ends drawing into the image that a Vulkan target has for one of the frames in flight.
int tve_gpu_render_target_bind_v2(int window, int target, bool bind, unsigned frame);

/// Has the GPU run what was drawn into a Vulkan target, in this frame or in the given frame in flight.
int tve_gpu_render_target_submit(int window, int target);
int tve_gpu_render_target_submit_v2(int window, int target, unsigned frame);

/// Offers a target for frame sharing; an unknown id offers none.
int tve_gpu_render_target_use_with_syphon(int window, int target);

/// Gives a target another size; what it shows is lost.
int tve_gpu_render_target_resize(int window, int target, int width, int height);

/// Fills one of a target's colour buffers.
int tve_gpu_render_target_clear_color_buffer(int window, int target, int color_index, float r, float g, float b,
                                             float a);

/// Fills a target's depth buffer.
int tve_gpu_render_target_clear_depth_buffer(int window, int target, float depth);

/// Copies the whole of a target, averaging its samples, into the whole of another.
int tve_gpu_render_target_resolve_multisampling(int window, int source, int destination);

/// Copies one colour buffer of a target, its depth buffer or both into another target, averaging the samples.
int tve_gpu_render_target_resolve_multisampling_v2(int window, int source, int destination, size_t source_index,
                                                   size_t destination_index, bool color, bool depth);

/// Smooths the edges in the bound target, on Intel's OpenGL driver.
int tve_gpu_render_target_apply_cmaa_intel(int window);
