#version 150

in vec4 tve3d_Position;
in vec4 tve3d_Color;
uniform mat4 tve3d_ModelViewProjectionMatrix;
out vec4 Vertex_Color;

void main() {
  gl_Position = tve3d_ModelViewProjectionMatrix * tve3d_Position;
  Vertex_Color = tve3d_Color;
}
