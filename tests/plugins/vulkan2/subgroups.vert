#version 450
#extension GL_KHR_shader_subgroup_arithmetic : require

// A vertex stage that sums over its subgroup.
void main() { gl_Position = vec4(subgroupAdd(float(gl_VertexIndex)), 0.0, 0.5, 1.0); }
