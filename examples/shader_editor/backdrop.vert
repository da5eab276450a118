#version 330

in vec4 tve3d_Position;
out vec2 place;  // From -1 to 1 across the window.

void main() {
  place = tve3d_Position.xy;
  gl_Position = tve3d_Position;
}
