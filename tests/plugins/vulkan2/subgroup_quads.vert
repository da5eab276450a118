#version 450
#extension GL_KHR_shader_subgroup_quad : require

// A vertex stage that swaps values within quads of its subgroup.
void main() { gl_Position = vec4(subgroupQuadSwapHorizontal(float(gl_VertexIndex)), 0.0, 0.5, 1.0); }
