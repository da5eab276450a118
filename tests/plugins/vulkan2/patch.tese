#version 450

layout(triangles) in;

layout(location = 0) out vec4 color;
layout(location = 1) out vec2 uv;

// Paints the patch blue.
void main() {
  color = vec4(0.0, 0.0, 1.0, 1.0);
  uv = vec2(0.5);
  gl_Position = mat3x4(gl_in[0].gl_Position, gl_in[1].gl_Position, gl_in[2].gl_Position) * gl_TessCoord;
}
