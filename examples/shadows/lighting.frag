#version 330

in vec3 position;
in vec3 normal;
uniform sampler2D shadow_map;
uniform mat4 sun_view;
uniform mat4 sun_projection;
uniform vec3 sun_position;
uniform vec4 surface;  // The colour, and how brightly it shines by itself.
out vec4 color;

const vec3 kSun = vec3(1.9, 1.45, 1.1);
const vec3 kSky = vec3(0.07, 0.09, 0.2);
const vec3 kNight = vec3(0.004, 0.006, 0.02);

// The share of nine places around a point that the sun reaches, which softens the edge.
float sunlit(vec3 point) {
  vec3 seen = (sun_projection * sun_view * vec4(point, 1)).xyz * 0.5 + 0.5;
  if (seen != clamp(seen, 0, 1)) return 1.0;
  vec2 texel = 1.0 / textureSize(shadow_map, 0);
  float sum = 0;
  for (int y = -1; y <= 1; ++y) {
    for (int x = -1; x <= 1; ++x) sum += step(seen.z, texture(shadow_map, seen.xy + vec2(x, y) * texel).r);
  }
  return sum / 9;
}

void main() {
  vec3 n = normalize(normal);
  // Tested a little above the surface, or it would shade itself.
  float sun = max(dot(n, normalize(sun_position)), 0) * sunlit(position + 0.06 * n);
  vec3 lit = surface.rgb * (kSun * sun + kSky * (1.5 + n.y) + surface.a);
  color = vec4(mix(lit, kNight, sqrt(smoothstep(5.5, 14, length(position.xz)))), 1);
}
