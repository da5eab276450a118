#version 120

varying vec4 Vertex_Color;
uniform vec4 color;

void main() { gl_FragColor = color * Vertex_Color; }
