#pragma once

// What a window's renderer is and can do. Each function gives 1, or 0 for an unknown window or a null out-parameter,
// unless it says otherwise. A text buffer holds 128 characters, terminator included.

#include <cstddef>

/// Gets the kind of renderer: 1 OpenGL, 2 Direct3D 12, 3 Vulkan.
int tve_renderer_get_type(int window, int* type);

/// Gets the name of the graphics API.
int tve_renderer_get_api_name(int window, char* name);

/// Chooses the GPU that the renderer works on; 0 when there is none at that index.
int tve_renderer_set_current_renderer_gpu(int window, size_t index);

/// Gets the index of the GPU that the renderer works on.
int tve_renderer_get_current_renderer_gpu(int window, size_t* index);

/// Switches the renderer's workarounds for a family of GPUs.
int tve_renderer_enable_gpu_bugfixes(int window, const char* gpu_name, bool state);

/// Takes the oldest OpenGL error; 0 when there is none.
int tve_renderer_get_opengl_error(int window, int* code);

/// Gets the name of an OpenGL error code. `size` counts the terminator.
int tve_renderer_get_opengl_error_code_str(int window, int code, char* text, size_t size);

/// Virtual screens do not exist on this platform: these write 0 and give 0.
int tve_renderer_get_virtual_screen(int window, int* screen);
int tve_renderer_get_num_virtual_screens(int window, int* count);
int tve_renderer_set_virtual_screen(int window, int screen);
int tve_renderer_update_virtual_screen_ctx(int window);

// --- Versions and extensions

/// Gets the driver's version text.
int tve_renderer_get_api_version(int window, char* text);

/// Gets the name of the GPU.
int tve_renderer_get_renderer_model(int window, char* text);

/// Gets the name of the GPU's vendor.
int tve_renderer_get_renderer_vendor(int window, char* text);

/// Gets the version text of the shading language.
int tve_renderer_get_shading_language_version(int window, char* text);

/// Gets one of the two numbers of the API's version.
int tve_renderer_get_api_version_major(int window, int* major);
int tve_renderer_get_api_version_minor(int window, int* minor);

/// 1 when the API is OpenGL ES.
int tve_renderer_is_opengl_es(int window);

/// Gets the number of OpenGL and GLX extensions.
int tve_renderer_get_num_opengl_extensions(int window, size_t* count);

/// Gets the name of an extension; 0 past the last.
int tve_renderer_get_opengl_extension(int window, size_t index, char* name);

/// Gets 1 when the driver has the extension, otherwise 0.
int tve_renderer_check_opengl_extension(int window, const char* name, int* present);

/// The number of GLX extensions of the X server, or of the client library.
int tve_renderer_glx_get_server_num_extensions(int window);
int tve_renderer_glx_get_client_num_extensions(int window);

/// Gets the name of a GLX extension; 0 past the last.
int tve_renderer_glx_get_server_extension(int window, size_t index, char* name);
int tve_renderer_glx_get_client_extension(int window, size_t index, char* name);

/// A number that GLX reports about the renderer; 0 for an unknown attribute.
int tve_renderer_glx_get_renderer_info_int(int window, int attribute);

/// Gets a text that GLX reports about the renderer.
int tve_renderer_glx_get_renderer_info_str(int window, int attribute, char* text);

// --- Capabilities: the driver's limits, under names such as "GL_MAX_TEXTURE_SIZE"

/// Gets the number of capabilities.
int tve_renderer_get_num_capabilities(int window, size_t* count);

/// Gets the name of a capability; 0 past the last.
int tve_renderer_get_capability_name(int window, size_t index, char* name);

/// 1 when the renderer has a capability of this name.
int tve_renderer_check_capability(int window, const char* name);

/// Gets the four values of a capability; most have only the first.
int tve_renderer_get_capability_4i(int window, const char* name, int* x, int* y, int* z, int* w);

/// Gets how many subroutines a shader stage may have.
int tve_renderer_get_max_subroutines(int window, int* count);

/// Gets how many attributes a vertex may have.
int tve_renderer_get_max_vertex_attribs(int window, int* count);

/// Gets the first value, or the first four, that glGetIntegerv has for an OpenGL constant. Scripts give its number or
/// its name, such as "GL_MAX_TEXTURE_SIZE" or "GL_VIEWPORT": a limit of the capabilities, a state, or another integer
/// that a program asks for. A name that is none of these refuses the call with a line, and gives 0.
int tve_renderer_gl_get_integerv_1i(int window, int constant, int* value);
int tve_renderer_gl_get_integerv_4i(int window, int constant, int* x, int* y, int* z, int* w);

/// Gets what glGetIntegeri_v has for an OpenGL constant and an index. Scripts give the constant's number or its name,
/// as for `tv_renderer.gl_get_integerv_1i`.
int tve_renderer_gl_get_integeri_1i(int window, int constant, int index, int* value);

/// Gets the window's samples for each pixel, and the most that the GPU allows.
int tve_renderer_get_msaa_samples(int window, int* samples, int* max_samples);

/// Gets the sub-pixel precision bias of NVIDIA's conservative rasterization, and its limit.
int tve_renderer_conservative_rasterization_get_properties_nv(int window, int* x_bits, int* y_bits, int* max_bits);

/// Sets the sub-pixel precision bias of NVIDIA's conservative rasterization.
int tve_renderer_conservative_rasterization_set_sub_pixel_precision_bias_nv(int window, int x_bits, int y_bits);

/// Gets how an NVIDIA GPU groups its shader threads.
int tve_renderer_shader_thread_group_get_properties_nv(int window, int* warp_size, int* warps_per_sm, int* sm_count);

// --- GPU memory, in kilobytes

/// Gets the dedicated memory of an NVIDIA GPU; 0 on others.
int tve_renderer_get_gpu_memory_dedicated_vidmem_kb_nv(int window, int* kb);

/// Gets the total, the free or the used memory of an NVIDIA GPU; -1 on others.
int tve_renderer_get_gpu_memory_total_available_kb_nv(int window, int* kb);
int tve_renderer_get_gpu_memory_current_available_kb_nv(int window, int* kb);
int tve_renderer_get_gpu_memory_usage_kb_nv(int window, int* kb);

/// Gets the total or the used memory of an AMD GPU.
int tve_renderer_get_gpu_total_physical_memory_kb_amd(int window, int* kb);
int tve_renderer_get_gpu_memory_usage_kb_amd(int window, int* kb);

/// Gets what an AMD GPU has free for textures, vertex buffers or render buffers.
int tve_renderer_get_gpu_free_texture_memory_kb_amd(int window, int* kb);
int tve_renderer_get_gpu_free_vbo_memory_kb_amd(int window, int* kb);
int tve_renderer_get_gpu_free_renderbuffer_memory_kb_amd(int window, int* kb);

/// Gets the number of AMD GPUs.
int tve_renderer_get_num_gpus_amd(int window, size_t* count);

/// Gets the total memory of the AMD GPU at an index.
int tve_renderer_get_gpu_memory_total_available_kb_amd(int window, size_t gpu, size_t* kb);
