// The rock's uniforms. With these, one text of each stage after the first serves both APIs. AT numbers what a stage
// hands to the next, which OpenGL matches by name instead.
#ifdef VULKAN
#define AT(number) layout(location = number)
#define BOUND_AT(number) layout(binding = number)
layout(binding = 0) uniform uniforms_t {
  mat4 tve3d_ProjectionMatrix, tve3d_ViewMatrix, tve3d_ModelMatrix;
  vec4 uv_tiling, light_position, light_ambient, light_diffuse;
  vec4 tess_params;  // The level, the displacement factor, nothing, and the curvature.
};
const int use_displ = 1, use_ao = 1;  // A neutral map stands in for a missing one.
#else
#define AT(number)
#define BOUND_AT(number)
uniform mat4 tve3d_ProjectionMatrix, tve3d_ViewMatrix, tve3d_ModelMatrix;
uniform vec4 uv_tiling, light_position, light_ambient, light_diffuse;
uniform vec4 tess_params;
uniform int use_displ, use_ao;
#endif
