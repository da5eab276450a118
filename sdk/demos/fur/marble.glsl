// Background 3: flowing marble, made of noise whose coordinates are bent by more noise.

float cell_hash(vec2 cell) {
  return -1.0 + 2.0 * fract(sin(dot(cell, vec2(127.1, 311.7))) * 43758.5453123);
}

float value_noise(vec2 p) {
  vec2 cell = floor(p);
  vec2 blend = smoothstep(0.0, 1.0, fract(p));
  float below = mix(cell_hash(cell), cell_hash(cell + vec2(1.0, 0.0)), blend.x);
  float above = mix(cell_hash(cell + vec2(0.0, 1.0)), cell_hash(cell + vec2(1.0, 1.0)), blend.x);
  return mix(below, above, blend.y);
}

float fractal_noise(vec2 p) {
  const mat2 TURN = mat2(0.8, 0.6, -0.6, 0.8);
  vec2 p1 = TURN * p * 2.02;
  vec2 p2 = TURN * p1 * 2.03;
  vec2 p3 = TURN * p2 * 2.01;
  vec4 octaves = vec4(value_noise(p), value_noise(p1), value_noise(p2), value_noise(p3));
  return dot(octaves, vec4(0.5, 0.25, 0.125, 0.0625)) / 0.9375;
}

vec2 bend(vec2 p) {
  return vec2(fractal_noise(p.xy), fractal_noise(p.yx));
}

vec3 marble_color(vec2 p, float time) {
  p *= 2.0;
  float drift = 0.05 * time;
  vec2 flow = bend(drift + p + bend(2.0 * (p + bend(4.0 * p)) - drift));
  vec3 stone = mix(vec3(0.20, 0.40, 0.20), vec3(0.02, 0.75, 1.0), smoothstep(-1.0, 1.0, fractal_noise(p)));
  return mix(stone, vec3(0.4, 0.2, 0.0), smoothstep(-0.8, 0.8, flow.x - flow.y));
}

vec3 background(vec2 pixel, vec2 resolution, float time) {
  const float STEP = 0.002;
  vec2 p = (2.0 * pixel - resolution) / resolution.y;
  vec3 color = marble_color(p, time);

  // Brightness is taken for height, which gives bright veins and a relief.
  float here = dot(color, vec3(0.333));
  float slope_x = dot(marble_color(p + vec2(STEP, 0.0), time), vec3(0.333)) - here;
  float slope_y = dot(marble_color(p + vec2(0.0, STEP), time), vec3(0.333)) - here;
  float flatness = normalize(vec3(slope_x, STEP, slope_y)).y;
  color += vec3(1.0, 0.7, 0.6) * 8.0 * abs(slope_x + slope_y);
  color *= 1.0 + 0.2 * flatness * flatness;
  color += 0.2 * flatness * flatness * flatness;

  vec2 place = pixel / resolution;
  vec2 inside = place * (1.0 - place);
  return color * pow(16.0 * inside.x * inside.y, 0.1);
}
