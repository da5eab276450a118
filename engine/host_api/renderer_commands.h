#pragma once

// Frames, the swapchain and command lists of a Vulkan window. Each function gives 1, or 0 for an unknown window or
// list, for a null out-parameter and when the renderer refuses.

// --- Frames

/// Begins or ends this frame's command buffer, the window's render pass, and dynamic rendering in place of that pass,
/// as the flags say. A frame's draws go between the two.
int tve_renderer_vk_frame_command_buffer_begin(int window, bool command_buffer, bool render_pass,
                                               bool dynamic_rendering);
int tve_renderer_vk_frame_command_buffer_end(int window, bool command_buffer, bool render_pass, bool dynamic_rendering);

/// Gets or sets how many frames may be in flight.
int tve_renderer_vk_frame_get_max_concurrent_frames(int window, unsigned* count);
int tve_renderer_vk_frame_set_max_concurrent_frames(int window, unsigned count);

/// Gets or sets which of the frames in flight is being recorded.
int tve_renderer_vk_frame_get_active_command_buffer_index(int window, int* index);
int tve_renderer_vk_frame_set_active_command_buffer_index(int window, int index);

// --- The swapchain

/// Gets the number of the swapchain's images.
int tve_renderer_swapchain_get_buffer_count(int window, unsigned* count);

/// Gets the index of the swapchain image that this frame draws into.
int tve_renderer_swapchain_get_current_buffer_index(int window, unsigned* index);

/// Gets how often the swapchain has been rebuilt.
int tve_renderer_swapchain_get_reset_counter(int window, int* count);

/// 1 when the swapchain has been rebuilt since the last call.
int tve_renderer_swapchain_has_changed(int window);

// --- Command lists

/// Creates a command list: a secondary one for kind 1, otherwise a primary one.
int tve_renderer_command_list_create(int window, int* list, int kind);

/// Creates a command list on the GPU at an index.
int tve_renderer_vk_command_buffer_create(int window, int gpu, int* list, int kind);

/// Deletes a command list.
int tve_renderer_command_list_kill(int window, int list);

/// Begins or ends the recording of a list.
int tve_renderer_command_list_open(int window, int list);
int tve_renderer_command_list_close(int window, int list);

/// Forgets what a list has recorded.
int tve_renderer_command_list_reset(int window, int list);

/// Hands a closed list to the GPU.
int tve_renderer_command_list_execute(int window, int list);

/// Does "begin", "end" or "submit" with a list; the last waits for the GPU.
int tve_renderer_vk_command_buffer_op(int window, int list, const char* operation);

/// Makes a list the renderer's current one; list 0 makes none current.
int tve_renderer_command_list_set_current(int window, int list);

/// Names the list that the next frame is to use; list 0 names the frame's own.
int tve_renderer_set_next_frame_command_buffer(int window, int list);

/// Says which swapchain image a list draws into.
int tve_renderer_command_list_set_swapchain_buffer_index(int window, int list, unsigned image);

/// Has a primary list run one secondary list, or all that there are.
int tve_renderer_command_list_execute_secondary_cmd(int window, int primary, int secondary);
int tve_renderer_command_list_execute_all_secondary_cmds(int window, int primary);

/// Begins the window's render pass in a list. With `secondary` its contents come from secondary lists.
int tve_renderer_command_list_render_pass_begin(int window, int list, int secondary);

/// Begins the window's render pass on one of the swapchain's images.
int tve_renderer_command_list_render_pass_begin_v2(int window, int list, unsigned image, int secondary);

/// Begins the window's render pass on one of the swapchain's images, cleared to five values: red, green, blue, alpha
/// and depth.
int tve_renderer_command_list_render_pass_begin_v3(int window, int list, const float* clear, unsigned image,
                                                   int secondary);

/// Ends the render pass of a list.
int tve_renderer_command_list_render_pass_end(int window, int list);

/// Readies the window's image for presentation, which the end of its render pass has done already.
int tve_renderer_command_list_pipeline_barrier(int window, int list);

/// Marks the beginning or the end of a frame, or of a bundle, in a list, for renderers that need it.
int tve_renderer_command_list_frame_begin(int window, int list);
int tve_renderer_command_list_frame_end(int window, int list);
int tve_renderer_command_list_bundle_begin(int window, int list);
int tve_renderer_command_list_bundle_end(int window, int list);
