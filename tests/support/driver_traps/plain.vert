#version 450
layout(location = 0) in vec4 tve3d_Position;
void main() { gl_Position = tve3d_Position; }
