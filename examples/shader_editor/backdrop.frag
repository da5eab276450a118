#version 330

// Change anything: the picture follows.
in vec2 place;
out vec4 color;

uniform float phase, zoom, hue;  // From the graph.

void main() {
  vec2 p = place * (1.5 + 3.0 * zoom);
  for (float i = 1.0; i < 5.0; i++) {
    p += 0.6 / i * sin(i * p.yx + phase + i);
  }
  float band = 0.5 + 0.5 * sin(p.x + p.y);
  vec3 shift = vec3(0.0, 0.9, 1.9) + 6.28 * hue;
  vec3 tint = 0.5 + 0.5 * cos(shift + 2.0 * band);
  color = vec4(tint * (0.12 + 0.5 * band), 1.0);
}
