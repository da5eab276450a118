#version 150

uniform sampler2D pattern;

in vec3 position;
in vec3 normal;
in vec2 uv;
out vec4 color;

const float kGamma = 2.2;

// What one distant lamp adds. Metal tints its highlights; enamel has small white ones.
vec3 lamp(vec3 direction, vec3 light, vec3 surface, float metal) {
  vec3 n = normalize(normal);
  vec3 l = normalize(direction);
  float facing = max(dot(n, l), 0.0);
  float mirrored = max(dot(n, normalize(l - normalize(position))), 0.0);
  vec3 enamel = surface + 0.8 * pow(mirrored, 160.0);
  vec3 gold = surface * (0.35 + 2.5 * pow(mirrored, 24.0));
  return light * facing * mix(enamel, gold, metal);
}

void main() {
  vec4 texel = texture(pattern, uv);
  vec3 surface = pow(texel.rgb, vec3(kGamma));
  vec3 lit = 0.06 * surface;
  lit += lamp(vec3(-0.5, 0.7, 0.6), vec3(1.5, 1.35, 1.15), surface, texel.a);  // warm, from above
  lit += lamp(vec3(0.8, -0.4, 0.3), vec3(0.2, 0.3, 0.5), surface, texel.a);    // cool, from below
  lit += lamp(vec3(0.7, 0.5, -0.7), vec3(0.9, 1.1, 1.4), surface, texel.a);    // from behind, for the outline
  color = vec4(pow(lit, vec3(1.0 / kGamma)), 1.0);
}
