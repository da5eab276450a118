#version 150

in vec4 tve3d_Position;
in vec4 tve3d_Color;
uniform mat4 tve3d_ModelViewProjectionMatrix;
out vec4 vertex_color;

void main() {
  vertex_color = tve3d_Color;
  gl_Position = tve3d_ModelViewProjectionMatrix * tve3d_Position;
}
