#version 150

uniform vec2 resolution;
uniform float time;
uniform int layers;  // The load: every pixel looks at every ring.

out vec4 color;

void main() {
  vec2 p = (2.0 * gl_FragCoord.xy - resolution) / resolution.y;
  float angle = atan(p.y, p.x);

  vec3 glow = vec3(0.0);
  for (int i = 0; i < layers; ++i) {
    float depth = float(i) / float(layers);
    float radius = 0.2 + 0.65 * depth + 0.09 * depth * sin(5.0 * angle + time + 7.0 * depth);
    vec3 tint = 0.55 + 0.45 * cos(4.0 * depth + 0.3 * time + vec3(0.0, 2.0, 4.0));
    glow += tint * 0.05 / (abs(length(p) - radius) + 0.003);
  }
  color = vec4(1.0 - exp(-glow / float(layers)), 1.0);
}
