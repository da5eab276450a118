#version 450

// Samples a cube map where the renderer has 2D images only.
layout(binding = 0) uniform samplerCube sky;

layout(location = 0) in vec4 color;
layout(location = 1) in vec2 uv;
layout(location = 0) out vec4 result;

void main() { result = color * texture(sky, vec3(uv, 1.0)); }
