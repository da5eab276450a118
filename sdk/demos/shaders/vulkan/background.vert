#version 450
#extension GL_GOOGLE_include_directive : require
#include "sdk/demos/shaders/vulkan/clip.glsl"

// For a quad that fills the window. The rest of the block is the pixel stage's.
layout(binding = 0) uniform uniforms_t {
  mat4 ModelViewProjectionMatrix;
} ub;

layout(location = 0) in vec4 vposition;
layout(location = 1) in vec4 vtexcoord;
layout(location = 0) out vec4 v_uv;

void main() {
  gl_Position = to_vulkan_clip(ub.ModelViewProjectionMatrix * vposition);
  v_uv = vtexcoord;
}
