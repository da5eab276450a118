#version 450

// Outputs whose number a choice between specialisation constants sets.
layout(constant_id = 0) const int kLights = 2;
layout(location = 0) out vec4 lights[kLights > 1 ? 4 : 2];

void main() {
  for (int i = 0; i < lights.length(); ++i) lights[i] = vec4(i);
  gl_Position = vec4(0);
}
