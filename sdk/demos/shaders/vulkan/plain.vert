#version 450
#extension GL_GOOGLE_include_directive : require
#include "sdk/demos/shaders/vulkan/clip.glsl"

// Transforms the position and passes the colour on.
layout(binding = 0) uniform uniforms_t {
  mat4 ViewProjectionMatrix;
  mat4 ModelMatrix;
} ub;

layout(location = 0) in vec4 vposition;
layout(location = 3) in vec4 vcolor;
layout(location = 0) out vec4 v_color;

void main() {
  gl_Position = to_vulkan_clip(ub.ViewProjectionMatrix * ub.ModelMatrix * vposition);
  v_color = vcolor;
}
