#version 450

// Each corner of a triangle as a point of the size that the device gives.
layout(triangles) in;
layout(points, max_vertices = 3) out;

void main() {
  for (int i = 0; i < 3; ++i) {
    gl_Position = gl_in[i].gl_Position;
    EmitVertex();
  }
}
