#version 450

// Outputs whose number a specialisation constant sets, by an expression.
layout(constant_id = 0) const int kLights = 2;
layout(location = 0) out vec4 lights[kLights * 3];

void main() {
  for (int i = 0; i < kLights * 3; ++i) lights[i] = vec4(i);
  gl_Position = vec4(0);
}
