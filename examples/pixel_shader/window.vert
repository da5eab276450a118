#version 330

in vec4 tve3d_Position;  // The engine feeds inputs of this and a few other names from the mesh.

void main() { gl_Position = tve3d_Position; }
