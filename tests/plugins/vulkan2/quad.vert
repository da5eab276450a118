#version 450

// Two triangles that cover the viewport, from six vertices without a buffer.
const vec2 kCorners[6] = {{0, 0}, {1, 0}, {0, 1}, {0, 1}, {1, 0}, {1, 1}};

layout(push_constant) uniform Constants { vec4 tint; };

layout(location = 0) out vec4 color;
layout(location = 1) out vec2 uv;

void main() {
  color = tint;
  uv = kCorners[gl_VertexIndex];
  gl_Position = vec4(uv * 2.0 - 1.0, 0.5, 1.0);
}
