#version 450
#extension GL_EXT_debug_printf : require

// A line of text for a debugger from each pixel, which nothing prints here.
layout(location = 0) in vec4 color;
layout(location = 1) in vec2 uv;
layout(location = 0) out vec4 result;

void main() {
  debugPrintfEXT("at %f", uv.x);
  result = color;
}
