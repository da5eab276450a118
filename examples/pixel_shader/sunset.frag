#version 330

// A packed demo has no files to watch, so for live coding play the folder as it is:
//
//   scripts/run pyrotex --no-osi --demofile "$PWD/examples/pixel_shader/main.xml"
//
// Edit this file or frame.lua and save, and the picture follows at once. A mistake is logged, and the last version
// that worked keeps running.

uniform vec2 resolution;
uniform float time;
uniform float sun_height;
out vec4 color;

// Change these and save.
const int kRidges = 6;
const vec3 kZenith = vec3(0.13, 0.11, 0.33);
const vec3 kHorizon = vec3(1.0, 0.47, 0.33);
const vec3 kRock = vec3(0.05, 0.03, 0.13);

float hash(float x) { return fract(sin(x * 127.1) * 43758.5453); }

// Five layers of random slopes, each finer and lower than the last.
float skyline(float x) {
  float height = 0, weight = 0.5;
  for (int i = 0; i < 5; ++i) {
    height += weight * mix(hash(floor(x)), hash(floor(x) + 1), fract(x));
    x = x * 2.3 + 7;
    weight *= 0.42;
  }
  return height;
}

void main() {
  // The origin is in the middle, and the window is one unit high.
  vec2 p = (gl_FragCoord.xy - 0.5 * resolution) / resolution.y;
  float pixel = 1 / resolution.y;

  float to_sun = distance(p, vec2(0.25, sun_height));
  vec3 glow = vec3(1.0, 0.65, 0.3) * exp(-5 * to_sun);
  vec3 picture = mix(kHorizon, kZenith, smoothstep(-0.1, 0.6, p.y)) + 0.7 * glow;
  picture = mix(vec3(1.0, 0.96, 0.8), picture, smoothstep(0.085, 0.085 + 2 * pixel, to_sun));

  // From the farthest ridge to the nearest, which is the darkest and drifts fastest.
  for (int i = 1; i <= kRidges; ++i) {
    float near = float(i) / kRidges;
    float x = p.x * (5 - 3 * near) + 0.15 * time * near * near + 31 * i;
    float top = 0.06 - 0.55 * near + (0.14 + 0.2 * near) * skyline(x);
    float mist = smoothstep(0, 0.25, top - p.y);
    vec3 rock = mix(kHorizon * vec3(0.8, 0.65, 1.1), kRock, pow(near, 0.7));
    rock += (1 - near) * (0.25 * mist * kHorizon + 0.3 * glow);
    picture = mix(rock, picture, smoothstep(-pixel, pixel, p.y - top));
  }
  color = vec4(picture, 1);
}
