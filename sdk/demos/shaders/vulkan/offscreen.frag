#version 450

// The window shows nothing of an off-screen run.
layout(location = 0) out vec4 FragColor;

void main() {
  FragColor = vec4(0.0);
}
