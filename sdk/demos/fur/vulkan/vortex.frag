#version 450
#extension GL_GOOGLE_include_directive : require
#include "sdk/demos/fur/vortex.glsl"
#include "sdk/demos/fur/vulkan/background.glsl"

layout(binding = 1) uniform sampler2D t0;

void main() {
  show(vortex(t0, gl_FragCoord.xy, ub.resolution.xy, ub.resolution.zw, ub.time.x));
}
