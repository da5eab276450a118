// Fur as shells: the mesh is drawn many times, each time further out, and noise textures say where a shell has hair.

// The direction in which the hair at a vertex points. It waves slowly, and is not of unit length.
vec3 hair_direction(vec4 position, vec3 normal, float time) {
  vec4 place = normalize(position);
  float phase = 1.1 * time;
  return normalize(normal) + 0.15 * vec3(sin(phase + 2.0 * place.x), cos(phase + 4.0 * place.y), 0.0);
}

// The fraction of the full length that hair of this colour has: dark hair is short.
float hair_length(vec3 color) {
  return clamp((color.r + color.g + color.b) / 3.0, 0.2, 1.0);
}

// Fades the shells from the skin (layer 0) to the tips (1).
float tip_fade(float layer, float steepness) {
  // The base stays above 0, where pow is defined everywhere.
  return pow(max(1.0 - layer, 1e-20), 0.1 + steepness * layer);
}

// What one light adds. `reflectance` holds the hair's ambient and diffuse factors; `normal` is of unit length.
vec3 hair_light(vec4 ambient, vec4 diffuse, vec2 reflectance, vec3 normal, vec3 to_light) {
  float facing = clamp(dot(normal, normalize(to_light)), 0.0, 1.0);
  return ambient.rgb * reflectance.x + diffuse.rgb * reflectance.y * facing;
}
