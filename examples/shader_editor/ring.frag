#version 330

in vec3 normal;
out vec4 color;

void main() {
  float light = max(dot(normalize(normal), normalize(vec3(0.3, 0.7, 0.6))), 0.0);
  color = vec4(vec3(0.62, 0.64, 0.7) * (0.2 + 0.7 * light) + 0.5 * pow(light, 60.0), 1.0);
}
