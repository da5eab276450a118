#version 450
#extension GL_EXT_scalar_block_layout : require

// Blocks laid out as only the device's features allow: a uniform block in std430, another packed as scalars.
layout(location = 0) in vec4 color;
layout(location = 1) in vec2 uv;
layout(location = 0) out vec4 result;

layout(std430, binding = 1) uniform Tight { float weights[4]; } tight;
layout(scalar, binding = 2) uniform Packed { float first; vec3 after; } packed;

void main() { result = color * (tight.weights[1] + packed.after.y); }
