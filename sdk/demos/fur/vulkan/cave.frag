#version 450
#extension GL_GOOGLE_include_directive : require
#include "sdk/demos/fur/cave.glsl"
#include "sdk/demos/fur/vulkan/background.glsl"

void main() {
  show(background(gl_FragCoord.xy, ub.resolution.xy, ub.time.x));
}
