#version 450

layout(location = 0) in vec4 position;
layout(location = 3) in vec4 vertex_color;

layout(binding = 1) uniform Placement { vec4 offset; };

layout(location = 0) out vec4 color;
layout(location = 1) out vec2 uv;

void main() {
  color = vertex_color;
  uv = vec2(0.5);
  gl_Position = position + offset;
}
