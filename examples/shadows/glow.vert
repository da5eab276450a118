#version 330

in vec4 tve3d_Position;
out vec2 uv;

void main() {
  gl_Position = tve3d_Position;
  uv = tve3d_Position.xy * 0.5 + 0.5;
}
