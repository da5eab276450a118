#version 150

in vec2 place;
out vec4 color;

void main() {
  float glow = exp(-1.4 * dot(place, place));
  color = vec4(mix(vec3(0.03, 0.03, 0.05), vec3(0.27, 0.22, 0.24), glow), 1.0);
}
