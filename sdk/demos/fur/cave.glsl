// Background 2: a march through a glowing, folded cave.

mat2 rotation_2d(float angle) {
  float c = cos(angle), s = sin(angle);
  return mat2(c, s, -s, c);
}

mat3 rotation_3d(float angle, vec3 axis) {
  vec3 a = normalize(axis);
  float c = cos(angle);
#if __VERSION__ < 130 || defined(VULKAN)
  float s = sin(angle);
#else
  float s = sin(-angle);
#endif
  return outerProduct(a, a) * (1.0 - c) + mat3(c) + mat3(0.0, a.z, -a.y, -a.z, 0.0, a.x, a.y, -a.x, 0.0) * s;
}

// Roughly the distance to the wall: a tube with ever finer folds.
float cave_clearance(vec3 p, float time) {
  float clearance = 0.3 - dot(p.xy, p.xy);
  for (float frequency = 1.05; frequency < 50.0; frequency *= 1.6) {
    p.yz = p.yz * rotation_2d(frequency);
    clearance += abs(dot(sin(frequency * p + 0.16 * frequency * time) / frequency, vec3(0.9)));
  }
  return clearance;
}

vec3 background(vec2 pixel, vec2 resolution, float time) {
  const float MIN_STEP = 0.006;
  vec3 ray = vec3((pixel - 0.5 * resolution) / resolution.y, 1.0);
  float depth = 0.0;
  float glow = 1.0;
  for (int i = 0; i < 76; ++i) {
    float twist = time + 0.3 * depth;
    vec3 p = (ray * depth) * rotation_3d(time, vec3(sin(twist), cos(twist), 50.0));
    p.z += 2.0 * time;
    float clearance = cave_clearance(p, time);
    glow += glow * min(clearance, MIN_STEP) * MIN_STEP * 10.0;
    depth += max(MIN_STEP, 0.25 * clearance);
  }
  return glow * vec3(1.0, 0.6, 0.0);
}
