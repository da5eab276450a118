#version 450

// Outputs on streams 0 and 2, of which the code emits to 0 and 1: three streams in all.
layout(points) in;
layout(points, max_vertices = 2) out;
layout(stream = 0, location = 0) out vec4 first;
layout(stream = 2, location = 1) out vec4 third;

void main() {
  first = vec4(1.0);
  gl_Position = gl_in[0].gl_Position;
  EmitStreamVertex(0);
  EmitStreamVertex(1);
}
