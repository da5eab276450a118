#version 450

// Patches of 4 vertices, with 3 components for each vertex and 4 for the patch.
layout(vertices = 4) out;
layout(location = 0) in vec3 tint[];
layout(location = 0) out vec3 tints[];
layout(location = 1) patch out vec4 size;

void main() {
  tints[gl_InvocationID] = tint[gl_InvocationID];
  gl_out[gl_InvocationID].gl_Position = gl_in[gl_InvocationID].gl_Position;
  size = vec4(1.0);
  gl_TessLevelOuter[0] = gl_TessLevelOuter[1] = gl_TessLevelInner[0] = 2.0;
}
