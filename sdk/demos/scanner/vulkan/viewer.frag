#version 450

layout(binding = 1) uniform sampler2D t0;

layout(location = 0) in vec4 v_uv;
layout(location = 0) out vec4 FragColor;

void main() {
  FragColor = texture(t0, vec2(v_uv.x, 1.0 - v_uv.y));  // A render target begins with its top row.
}
