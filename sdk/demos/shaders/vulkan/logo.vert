#version 450
#extension GL_GOOGLE_include_directive : require
#include "sdk/demos/shaders/vulkan/clip.glsl"

layout(binding = 0) uniform uniforms_t {
  mat4 view_projection_matrix;
  mat4 quad_matrix;
} ub;
layout(push_constant) uniform push_block_t {
  vec4 uvtiling;
} cb;

layout(location = 0) in vec4 vposition;
layout(location = 1) in vec4 vtexcoord;
layout(location = 0) out vec4 v_uv;

void main() {
  gl_Position = to_vulkan_clip(ub.view_projection_matrix * ub.quad_matrix * vposition);
  v_uv = vtexcoord * cb.uvtiling;
}
