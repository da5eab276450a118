// A chequered floor under a sky, found by following one ray for each pixel.

vec3 sky(vec3 ray, vec3 sun_direction) {
  const vec3 SUNLIGHT = vec3(1.0, 0.95, 0.7);
  float sun = max(dot(sun_direction, ray), 0.0);
  vec3 color = vec3(0.18, 0.25, 0.35) * (1.0 - 0.8 * ray.y) * 0.85;
  color += SUNLIGHT * (0.15 * sun + 0.25 * pow(sun, 16.0));
  color += 0.25 * vec3(1.0, 0.95, 0.8) * pow(sun, 512.0);
  return color + 0.15 * vec3(1.0, 0.95, 0.5) * pow(clamp(1.0 - ray.y, 0.0, 1.0), 4.0);
}

// 1 on the dark squares and 0 on the light ones, with soft edges.
float checker(vec2 place) {
  const float SQUARE = 0.75, EDGE = 0.03;
  vec2 phase = mod(place / SQUARE, 2.0);
  vec2 odd = smoothstep(1.0 - EDGE, 1.0, phase) - smoothstep(2.0 - EDGE, 2.0, phase);
  return odd.x * odd.y + (1.0 - odd.x) * (1.0 - odd.y);
}

// `pixel` counts from the bottom left corner. The larger `zoom` is, the narrower the view.
vec3 landscape(vec2 pixel, vec2 screen_size, mat4 view, vec3 sun_direction, float zoom) {
  const float FLOOR_HEIGHT = -1.2, VISIBILITY = 25.0;
  mat3 to_world = transpose(mat3(view));
  vec3 eye = -(to_world * view[3].xyz);
  vec3 ray = normalize(to_world * vec3((2.0 * pixel - screen_size) / screen_size.y, -zoom));
  vec3 haze = sky(ray, sun_direction);
  float reach = (FLOOR_HEIGHT - eye.y) / ray.y;
  if (ray.y == 0.0 || reach < 0.0) return haze;

  vec2 place = eye.xz + reach * ray.xz;
  float fog = min(length(place) / VISIBILITY, 1.0);
  vec3 color = vec3(0.8, 0.4, 0.2) - vec3(0.22, 0.23, 0.25) * checker(place) * (1.0 - fog);
  float unshadowed = 1.0 - exp2(-0.6 * dot(place, place));
  return mix(color, haze, fog) * unshadowed;
}
