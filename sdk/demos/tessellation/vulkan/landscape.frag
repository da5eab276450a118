#version 450
#extension GL_GOOGLE_include_directive : require
#include "sdk/demos/tessellation/landscape.glsl"

layout(binding = 0) uniform uniforms_t {
  mat4 ModelViewProjectionMatrix;
  mat4 view_mat;
  vec4 screen_size;
  vec4 sun_dir;
  float inv_tan_fov;
} ub;

layout(location = 0) out vec4 FragColor;

void main() {
  vec2 pixel = vec2(gl_FragCoord.x, ub.screen_size.y - gl_FragCoord.y);
  FragColor = vec4(landscape(pixel, ub.screen_size.xy, ub.view_mat, ub.sun_dir.xyz, ub.inv_tan_fov), 1.0);
}
