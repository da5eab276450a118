#version 450

// Two instances, each of which makes two triangles of 8 output components a vertex from each one that comes in.
layout(triangles, invocations = 2) in;
layout(triangle_strip, max_vertices = 6) out;
layout(location = 0) in vec3 tint[];
layout(location = 0) out vec4 color;
layout(location = 1) out vec2 corners[2];

void main() {
  for (int i = 0; i < 6; ++i) {
    color = vec4(tint[i % 3], gl_InvocationID);
    corners[0] = corners[1] = vec2(i);
    gl_Position = gl_in[i % 3].gl_Position;
    EmitVertex();
  }
}
