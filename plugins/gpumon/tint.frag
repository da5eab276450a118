#version 150

in vec4 Vertex_Color;
uniform vec4 color;
out vec4 Out_Color;

void main() { Out_Color = color * Vertex_Color; }
