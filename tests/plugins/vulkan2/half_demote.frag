#version 450
#extension GL_EXT_shader_explicit_arithmetic_types_float16 : require
#extension GL_EXT_demote_to_helper_invocation : require

// Half floats, and pixels left to help their neighbours: what the extensions that the device enables give a module.
layout(location = 0) in vec4 color;
layout(location = 1) in vec2 uv;
layout(location = 0) out vec4 result;

void main() {
  const float16_t red = float16_t(color.r);
  if (uv.x < 0.0) demote;
  result = vec4(float(red), color.gba);
}
