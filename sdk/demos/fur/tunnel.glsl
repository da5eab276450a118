// Background 5: a march through a winding tunnel of fire.

// Roughly the distance to the wall; negative inside it.
float tunnel_clearance(vec3 p, float time) {
  p += cos(p.z + time + 0.5 * p.yzx) * 0.6;
  float clearance = 6.0 - length(p.xy);
  p.xy = p.xy * mat2(cos(time), cos(time + 33.0), cos(time + 11.0), cos(time));
  for (float frequency = 1.6; frequency < 32.0; frequency *= 2.0) {
    clearance -= abs(dot(sin(p.z + time + frequency * p), vec3(1.12))) / frequency;
  }
  return clearance;
}

vec3 background(vec2 pixel, vec2 resolution, float time) {
  vec2 ray = (pixel - 0.5 * resolution) / resolution.y;
  float depth = 0.0;
  float glow = 0.0;
  for (int i = 0; i < 100; ++i) {
    float stride = 0.01 + 0.1 * abs(tunnel_clearance(vec3(ray * depth, depth + 4.0 * time), time));
    depth += stride;
    glow += 1.0 / stride;
  }
  // The hyperbolic tangent, which GLSL 1.20 lacks, in a form that cannot overflow.
  vec3 falloff = exp(-2.0 * vec3(10.0, 3.0, 1.0) * glow / depth / 2000.0);
  return (1.0 - falloff) / (1.0 + falloff);
}
