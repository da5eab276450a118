// What the backgrounds' pixel stages share. Switch: TINTED applies the tint.
#include "sdk/demos/fur/tint.glsl"

layout(binding = 0) uniform uniforms_t {
  mat4 ModelViewProjectionMatrix;
  vec4 resolution;  // The window's size, and the offset of the vortex's centre.
  vec4 time;
  vec4 tint;
} ub;

layout(location = 0) out vec4 FragColor;

void show(vec3 color) {
#ifdef TINTED
  color = tinted(color, ub.tint);
#endif
  FragColor = vec4(color, 1.0);
}
