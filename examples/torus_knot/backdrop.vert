#version 150

in vec4 tve3d_Position;
out vec2 place;

// The quad is 2 x 2, so it fills the window without a camera.
void main() {
  place = tve3d_Position.xy;
  gl_Position = vec4(place, 0.0, 1.0);
}
