#version 450
#extension GL_GOOGLE_include_directive : require
#define TINTED
#include "sdk/demos/fur/vulkan/background.glsl"

layout(binding = 1) uniform sampler2D t0;
layout(location = 0) in vec4 v_uv;

void main() {
  show(texture(t0, vec2(v_uv.x, -v_uv.y)).rgb);  // Image files begin with their top row.
}
