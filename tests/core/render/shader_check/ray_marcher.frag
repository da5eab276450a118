#version 450

// A ray marcher of the ordinary kind: its distance function, which sums noise, is called from the march, the normal,
// the shadows, the occlusion and the shading of a hit and of two reflections, so that its calls reach it some 150
// times for each instruction of the module. It must load.

layout(location = 0) in vec2 uv;
layout(location = 0) out vec4 color;
layout(binding = 0) uniform U {
  float time;
  vec3 cam;
} u;

float hash(vec3 p) {
  p = fract(p * 0.3183099 + 0.1) * 17.0;
  return fract(p.x * p.y * p.z * (p.x + p.y + p.z));
}

float noise(vec3 x) {
  vec3 i = floor(x);
  vec3 f = fract(x);
  f = f * f * (3.0 - 2.0 * f);
  return mix(mix(mix(hash(i + vec3(0, 0, 0)), hash(i + vec3(1, 0, 0)), f.x),
                 mix(hash(i + vec3(0, 1, 0)), hash(i + vec3(1, 1, 0)), f.x), f.y),
             mix(mix(hash(i + vec3(0, 0, 1)), hash(i + vec3(1, 0, 1)), f.x),
                 mix(hash(i + vec3(0, 1, 1)), hash(i + vec3(1, 1, 1)), f.x), f.y),
             f.z);
}

// Written out, as an unrolled loop would be: eight octaves.
float fbm(vec3 p) {
  float v = 0.5 * noise(p);
  v += 0.25 * noise(p * 2.0);
  v += 0.125 * noise(p * 4.0);
  v += 0.0625 * noise(p * 8.0);
  v += 0.03125 * noise(p * 16.0);
  v += 0.015625 * noise(p * 32.0);
  v += 0.0078125 * noise(p * 64.0);
  v += 0.00390625 * noise(p * 128.0);
  return v;
}

float sphere(vec3 p, float r) { return length(p) - r; }

float box(vec3 p, vec3 b) {
  vec3 q = abs(p) - b;
  return length(max(q, 0.0)) + min(max(q.x, max(q.y, q.z)), 0.0);
}

float torus(vec3 p, vec2 t) { return length(vec2(length(p.xz) - t.x, p.y)) - t.y; }

float smooth_min(float a, float b, float k) {
  float h = clamp(0.5 + 0.5 * (b - a) / k, 0.0, 1.0);
  return mix(b, a, h) - k * h * (1.0 - h);
}

float map(vec3 p) {
  float d = sphere(p, 1.0);
  d = smooth_min(d, box(p - vec3(2, 0, 0), vec3(0.5)), 0.3);
  d = smooth_min(d, torus(p + vec3(2, 0, 0), vec2(1, 0.2)), 0.3);
  d = smooth_min(d, sphere(p - vec3(0, 2, 0), 0.5), 0.2);
  d = smooth_min(d, box(p + vec3(0, 2, 0), vec3(0.3, 0.6, 0.3)), 0.2);
  return d + 0.1 * fbm(p * 3.0);
}

vec3 normal(vec3 p) {
  vec2 e = vec2(0.001, 0);
  return normalize(vec3(map(p + e.xyy) - map(p - e.xyy), map(p + e.yxy) - map(p - e.yxy),
                        map(p + e.yyx) - map(p - e.yyx)));
}

float shadow(vec3 origin, vec3 direction) {
  float t = 0.02;
  float light = 1.0;
  for (int i = 0; i < 32; i++) {
    float h = map(origin + direction * t);
    light = min(light, 8.0 * h / t);
    t += clamp(h, 0.02, 0.2);
  }
  return light;
}

float occlusion(vec3 p, vec3 n) {
  float o = map(p + n * 0.1) + map(p + n * 0.2) + map(p + n * 0.3) + map(p + n * 0.4) + map(p + n * 0.5);
  return clamp(o, 0.0, 1.0);
}

vec3 shade(vec3 p) {
  vec3 n = normal(p);
  vec3 l = normalize(vec3(1, 1, 1));
  vec3 c = vec3(0.8) * max(dot(n, l), 0.0) * shadow(p, l) + 0.2 * occlusion(p, n);
  return c + 0.1 * fbm(p * 10.0);
}

float march(vec3 origin, vec3 direction, float t, int steps) {
  for (int i = 0; i < steps; i++) {
    float d = map(origin + direction * t);
    if (d < 0.001) break;
    t += d;
  }
  return t;
}

void main() {
  vec3 origin = u.cam;
  vec3 direction = normalize(vec3(uv, -1));
  vec3 p = origin + direction * march(origin, direction, 0.0, 128);
  vec3 c = shade(p);
  vec3 r = reflect(direction, normal(p));
  float t = march(p, r, 0.02, 64);
  c = mix(c, shade(p + r * t), 0.3);
  c = mix(c, shade(p - r * t), 0.2);
  color = vec4(c, 1);
}
