#version 450

// Reads at constant texel offsets from -8 to 7, and gathers at offsets from -3 to 5.
layout(binding = 0) uniform sampler2D picture;
layout(location = 0) out vec4 color;

void main() {
  color = textureOffset(picture, vec2(0.5), ivec2(-8, 7)) + textureGatherOffset(picture, vec2(0.5), ivec2(5, -3));
}
