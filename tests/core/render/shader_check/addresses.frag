#version 450
#extension GL_EXT_buffer_reference : require

// Push constants of two buffers' device addresses, each of which points to 64 bytes.
layout(buffer_reference, std430) buffer Data { vec4 v[4]; };
layout(push_constant) uniform Pointers { Data a; Data b; } pointers;
layout(location = 0) out vec4 result;

void main() { result = pointers.a.v[0] + pointers.b.v[1]; }
