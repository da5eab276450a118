#version 150

in vec4 tve3d_Position;

// The quad is 2 x 2, so it fills the window without a camera.
void main() { gl_Position = vec4(tve3d_Position.xy, 0.0, 1.0); }
