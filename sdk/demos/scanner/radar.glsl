// The artifact scanner's radar. Lengths are in pixels, and each function gives a brightness.

// 1 inside a radius and 0 outside, with a soft edge.
float inside(float r, float radius) {
  return 1.0 - smoothstep(radius - 1.0, radius + 1.0, r);
}

float ring(float r, float radius, float width) {
  return inside(r - 0.5 * width, radius) - inside(r + 0.5 * width, radius);
}

// A line that makes a quarter turn each second, with a fading trail.
float sweep(vec2 p, float radius, float time) {
  if (length(p) >= radius) return 0.0;
  float angle = mod(90.0 * time, 360.0);
  vec2 direction = vec2(cos(radians(angle)), -sin(radians(angle)));
  float from_line = distance(p, direction * clamp(dot(p, direction), 0.0, radius));
  float behind = p == vec2(0.0) ? 0.0 : mod(degrees(atan(p.y, p.x)) + angle, 360.0);
  return inside(from_line, 1.0) + 0.5 * clamp(1.0 - behind / 90.0, 0.0, 1.0);
}

// `p` counts from the radar's middle.
float radar(vec2 p, float size, float time) {
  float r = length(p);
  return ring(r, 0.10 * size, 12.0) + ring(r, 0.25 * size, 1.0) + ring(r, 0.40 * size, 4.0) +
         ring(r, 0.55 * size, 1.0) + ring(r, 0.70 * size, 12.0) + sweep(p, 0.70 * size, time);
}

// A blinking dot, a ring around it, and another that spreads. `r` is the distance from the artifact.
float marker(float r, float time) {
  float spread = 5.0 + mod(87.0 * time, 80.0);
  float wave_begin = min(max(8.0, spread - 20.0), spread - 1.0);
  return (0.5 - 0.5 * cos(30.0 * time)) * inside(r, 5.0) + inside(6.0, r) - inside(8.0, r) +
         smoothstep(wave_begin, spread, r) - inside(spread, r);
}
