#version 450
#extension GL_GOOGLE_include_directive : require
#include "sdk/demos/scanner/radar.glsl"

layout(binding = 0) uniform uniforms_t {
  mat4 ModelViewProjectionMatrix;
  vec4 radar_color;
  float resolution;
  float time;
} ub;

layout(location = 0) in vec4 v_uv;
layout(location = 0) out vec4 FragColor;

void main() {
  FragColor = vec4(ub.radar_color.rgb * radar((v_uv.xy - 0.5) * ub.resolution, 0.4 * ub.resolution, ub.time), 1.0);
}
