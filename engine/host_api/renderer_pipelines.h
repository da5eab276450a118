#pragma once

// Pipelines and samplers of a Vulkan window. Each function gives 1, or 0 for an unknown id and in an OpenGL window.

#include <cstddef>

/// Creates a pipeline for a program. Set its attributes, build it, then bind it. The name is for the log; `options` is
/// not read.
int tve_renderer_pipeline_state_create(int window, int* pipeline, const char* name, int program, const char* options);

/// Deletes a pipeline.
int tve_renderer_pipeline_state_kill(int window, int pipeline);

/// Sets an attribute for the next build to `x`. "DEPTH_TEST", "DEPTH_READ_ONLY", "BLENDING", "CCW",
/// "HAS_VERTEX_BINDING" and "SAMPLE_SHADING" are switches; "FILL_MODE" (0 points, 1 lines, 2 filled), "CULL_MODE" (0
/// none, 1 back, 2 front) and "PRIMITIVE_TYPE" are codes; "BLENDING_FACTORS_COLOR" takes the destination factor as `y`.
int tve_renderer_pipeline_state_set_attrib_4i(int window, int pipeline, const char* attribute, int x, int y, int z,
                                              int w);

/// Sets "LINE_WIDTH", "MIN_SAMPLE_SHADING", "DEPTH_BIAS", "DEPTH_BIAS_CLAMP" or "DEPTH_BIAS_SLOPE_SCALED" for the next
/// build to `x`.
int tve_renderer_pipeline_state_set_attrib_4f(int window, int pipeline, const char* attribute, float x, float y,
                                              float z, float w);

/// Builds a pipeline that draws into the window with a built descriptor set. A set that does not serve what the
/// program's shaders read (a binding missing, of another type, with fewer elements, or not shown to the stage that
/// reads it, or push constants without a range for that stage) is refused with one line in the log that says which,
/// and the result is 0.
int tve_renderer_pipeline_state_build(int window, int pipeline, int set);

/// Builds a pipeline that draws into a render target, or into the window for target 0. A set that does not serve
/// the shaders is refused with a log line and 0.
int tve_renderer_pipeline_state_build_v3(int window, int pipeline, int set, int target);

/// Builds a pipeline for a render target or the window, with `dynamic_rendering` for use without a render pass. A set
/// that does not serve the shaders is refused with a log line and 0.
int tve_renderer_pipeline_state_build_v4(int window, int pipeline, int set, int target, bool dynamic_rendering);

/// Makes a built pipeline the one that draws.
int tve_renderer_pipeline_state_bind(int window, int pipeline);

/// Creates a sampler. `filtering` is "NONE", "TRILINEAR" or otherwise linear, and `addressing` is "CLAMP", "MIRROR" or
/// otherwise repeating. `extra` is only kept.
int tve_renderer_texture_sampler_create(int window, int* sampler, const char* filtering, const char* addressing,
                                        float anisotropy, size_t extra);

/// Deletes a sampler.
int tve_renderer_texture_sampler_kill(int window, int sampler);

/// Binds a sampler. Vulkan has no need of it: its samplers are part of descriptor sets.
int tve_renderer_texture_sampler_bind(int window, int sampler);
