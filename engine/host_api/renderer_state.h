#pragma once

// The render states of a window. Each function gives 1, or 0 for an unknown window or a null argument. A `_ptr` twin
// takes the renderer in place of the window. Codes are the enumerations of core/render/renderer_types.h.

namespace tvc {
class Camera;
class Object;
class Renderer;
}  // namespace tvc

// --- Viewport and scissor, in pixels

/// Sets the rectangle that drawing is mapped to. Vulkan cuts it to the GPU's limits, and ignores one without area.
int TVE_C_Renderer_SetViewport(int window, int x, int y, int width, int height);
int TVE_C_Renderer_SetViewport_ptr(tvc::Renderer* renderer, int x, int y, int width, int height);

/// Sets the rectangle outside which nothing is drawn or cleared while the scissor test is on.
int TVE_C_Renderer_SetScissor(int window, int x, int y, int width, int height);
int TVE_C_Renderer_SetScissor_ptr(tvc::Renderer* renderer, int x, int y, int width, int height);

/// Sets the viewport and the scissor rectangle at once.
int TVE_C_Renderer_SetViewportScissor(int window, int x, int y, int width, int height);
int TVE_C_Renderer_SetViewportScissor_ptr(tvc::Renderer* renderer, int x, int y, int width, int height);

/// Switches the scissor test.
int TVE_C_Renderer_SetScissorState(int window, bool state);

// --- Clears of the window or of the bound render target

/// Fills the colour buffer; the components run from 0 to 1.
int TVE_C_Renderer_ClearColorBuffer(int window, float r, float g, float b, float a);
int TVE_C_Renderer_ClearColorBuffer_ptr(tvc::Renderer* renderer, float r, float g, float b, float a);

/// Fills the depth buffer; 1 is the far plane.
int TVE_C_Renderer_ClearDepthBuffer(int window, float depth);
int TVE_C_Renderer_ClearDepthBuffer_ptr(tvc::Renderer* renderer, float depth);

/// Fills the colour and the depth buffer.
int TVE_C_Renderer_ClearColorDepthBuffers(int window, float r, float g, float b, float a, float depth);
int TVE_C_Renderer_ClearColorDepthBuffers_ptr(tvc::Renderer* renderer, float r, float g, float b, float a, float depth);

/// Fills the stencil buffer.
int tve_renderer_clear_stencil_buffer(int window, int stencil);

/// Fills the colour, the depth and the stencil buffer.
int tve_renderer_clear_color_depth_stencil_buffers(int window, float r, float g, float b, float a, float depth,
                                                   int stencil);

/// Sets OpenGL's clear value for depth.
int tve_renderer_clear_depth_f(int window, float depth);

// --- Depth

/// Switches the depth test.
int TVE_C_Renderer_SetDepthTestState(int window, bool state);
int TVE_C_Renderer_SetDepthTestState_ptr(tvc::Renderer* renderer, bool state);

/// Switches writing to the depth buffer.
int tve_renderer_set_depth_buffer_writing_state(int window, bool state);

/// Chooses when a fragment passes: 0 never, 1 less, 2 less or equal, 3 greater, 4 greater or equal, 5 equal, 6 not
/// equal, 7 always.
int TVE_C_Renderer_SetDepthTestFunc(int window, int function);

/// Sets the depth values that the near and the far plane are mapped to.
int tve_renderer_set_depth_range_f(int window, float near, float far);

/// Sets the range of the depth bounds test, on GPUs that have one.
int tve_renderer_set_depth_bounds(int window, float min, float max);

/// Sets the conventions of clip space. "ORIGIN_UPPER_LEFT" and "DEPTH_MODE_ZERO_TO_ONE" depart from OpenGL's own; any
/// other text means "ORIGIN_LOWER_LEFT" and "DEPTH_MODE_NEGATIVE_ONE_TO_ONE".
int tve_renderer_set_clip_control(int window, const char* origin, const char* depth_mode);

/// Sets the offset of polygons' depth: `factor` times their slope, and `units` smallest steps.
int tve_renderer_set_depth_bias_factors(int window, float factor, float units);

/// Switches the depth offset of polygons.
int tve_renderer_set_depth_bias_state(int window, bool state);

// --- Rasterizer

/// Records whether faces are culled, for when the rasterizer's states are next applied.
int TVE_C_Renderer_Rasterizer_SetCullState(int window, bool state);

/// Records which faces are culled: 1 back, 2 front, otherwise both.
int TVE_C_Renderer_Rasterizer_SetCullFace(int window, int face);

/// Records whether front faces are counter-clockwise.
int tve_renderer_rasterizer_set_ccw(int window, int ccw);

/// Records whether multisampling is on.
int tve_renderer_rasterizer_set_msaa_state(int window, bool state);

/// Records how faces (1 back, 2 front, otherwise both) are drawn: 0 as points, 1 as lines, 2 filled.
int tve_renderer_rasterizer_set_polygon_mode(int window, int face, int mode);
int tve_renderer_rasterizer_set_polygon_mode_ptr(tvc::Renderer* renderer, int face, int mode);

/// Makes the recorded rasterizer states current.
int tve_renderer_rasterizer_apply_states(int window);
int tve_renderer_rasterizer_apply_states_ptr(tvc::Renderer* renderer);

/// Switches the culling of back faces, or of front faces, at once.
int tve_renderer_back_face_culling(int window, int state);
int tve_renderer_front_face_culling(int window, int state);

/// Switches multisampling at once.
int tve_renderer_enable_msaa(int window, bool state);

/// Makes front faces counter-clockwise, or clockwise, at once.
int tve_renderer_set_ccw(int window, int ccw);

/// Draws polygons as their corners, as their edges or filled from now on.
int tve_renderer_point(int window);
int tve_renderer_wireframe(int window);
int tve_renderer_solid(int window);

/// Sets the width of lines in pixels.
int tve_renderer_set_line_width(int window, float width);

/// Sets the dashes of lines: each of the pattern's 16 bits stands for `factor` pixels.
int tve_renderer_set_line_stipple(int window, int factor, unsigned short pattern);

/// Protects the colour components whose value is 0 from drawing and clearing.
int tve_renderer_set_color_mask(int window, unsigned char r, unsigned char g, unsigned char b, unsigned char a);

// --- Blending

/// Switches blending.
int TVE_C_Renderer_SetBlendingState(int window, bool state);
int TVE_C_Renderer_SetBlendingState_ptr(tvc::Renderer* renderer, bool state);

/// Sets what the new and the old colour are multiplied by: 0 zero, 1 one, 2 source alpha, 3 one minus destination
/// alpha, 4 one minus destination colour, 5 one minus source alpha, 6 destination colour, 7 destination alpha, 8 source
/// colour, 9 one minus source colour, 10 constant colour, 11 one minus it, 12 constant alpha, 13 one minus it, 14
/// source alpha saturate.
int TVE_C_Renderer_SetBlendingFactors(int window, int source, int destination);
int TVE_C_Renderer_SetBlendingFactors_ptr(tvc::Renderer* renderer, int source, int destination);

/// Sets how the two colours are combined: 0 add, 1 subtract, 2 reverse subtract, 3 minimum, 4 maximum.
int tve_renderer_set_blend_equation(int window, int equation);

/// Sets the constant colour of the blending factors 10 to 13.
int tve_renderer_set_blend_color(int window, const float* rgba);

/// Switches blending on, with the factors of a mode: "additive" (or an empty text), "multiplicative", "alpha1" (adds by
/// alpha) or "alpha2" (the usual transparency). Any other mode keeps the factors.
int tve_renderer_do_blending(int window, const char* mode);

/// Switches blending off.
int tve_renderer_blending_off(int window);

// --- OpenGL's fixed pipeline

/// Sets one of the three colours of a fixed-function light.
int tve_renderer_light_set_ambient(int window, unsigned light, const float* rgba);
int tve_renderer_light_set_diffuse(int window, unsigned light, const float* rgba);
int tve_renderer_light_set_specular(int window, unsigned light, const float* rgba);

/// Places a fixed-function light; a w of 0 makes it a direction.
int tve_renderer_light_set_position(int window, unsigned light, const float* xyzw);

/// Switches two-sided lighting.
int tve_renderer_light_model_double_side(int window, bool state);

/// Sets one of the three colours of the fixed-function material, for back faces (1), front faces (2) or both.
int tve_renderer_material_set_ambient(int window, const float* rgba, int face);
int tve_renderer_material_set_diffuse(int window, const float* rgba, int face);
int tve_renderer_material_set_specular(int window, const float* rgba, int face);

/// Sets the specular exponent of the fixed-function material.
int tve_renderer_material_set_shininess(int window, float shininess);

/// Switches 2D texturing of the fixed pipeline.
int tve_renderer_set_texture2d_state(int window, bool state);
int tve_renderer_set_texture2d_state_ptr(tvc::Renderer* renderer, bool state);

/// Draws a test triangle with a red, a green and a blue corner.
int tve_renderer_gl1_draw_rgb_triangle_v1(int window);

/// Loads the fixed pipeline's projection and model-view matrices from a camera and an object, each of which may be
/// missing. It acts on the calling thread's window.
int tve_renderer_update_fixed_mvp_matrices(int window, int camera, bool load_projection, bool load_view, int object);
int tve_renderer_update_fixed_mvp_matrices_ptr(tvc::Renderer* renderer, tvc::Camera* camera, bool load_projection,
                                               bool load_view, tvc::Object* object);

// --- Presentation

/// Switches waiting for the display's refresh.
int TVE_C_Renderer_SetVsync(int window, bool state);

/// Gets whether frames wait for the display's refresh. OpenGL does not tell.
int tve_renderer_get_vsync(int window, int* state);

/// Waits until this many seconds before the next buffer swap, on NVIDIA's OpenGL driver.
int tve_c_renderer_delay_before_swap_nv(int window, float seconds);

/// Makes the window's context current on the calling thread, or releases it.
int tve_renderer_bind_render_window(int window, bool bind);

/// Waits until the GPU has done all that it was given.
int tve_renderer_wait_for_gpu_completion(int window);

/// Shows a red bar on black, `percent` of the window wide, at once. The viewport stays on the bar.
int tve_renderer_display_progress_bar(int window, float percent);
