#version 450

// Outputs and samplers whose numbers a specialisation constant sets, by expressions.
layout(constant_id = 0) const int kLights = 2;
layout(location = 0) out vec4 lights[kLights * 3];
layout(binding = 2) uniform sampler2D shadows[kLights + 1];

void main() {
  for (int i = 0; i < kLights * 3; ++i) lights[i] = textureLod(shadows[i % (kLights + 1)], vec2(0), 0);
  gl_Position = vec4(0);
}
