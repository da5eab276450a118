// Recolours: by tint.a, from the colour itself to its brightness in tint.rgb.
vec3 tinted(vec3 color, vec4 tint) {
  float grey = dot(color, vec3(0.2126, 0.7152, 0.0722));
  return mix(color, tint.rgb * grey, tint.a);
}
