#version 120

uniform mat4 tve3d_ModelViewProjectionMatrix;
varying vec4 Vertex_Color;

void main() {
  gl_Position = tve3d_ModelViewProjectionMatrix * gl_Vertex;
  Vertex_Color = gl_Color;
}
