BOUND_AT(1) uniform sampler2D tex_diffuse;
BOUND_AT(2) uniform sampler2D tex_normal;
BOUND_AT(4) uniform sampler2D tex_ao;

AT(0) in vec3 tes_normal;
AT(1) in vec2 tes_uv;
AT(2) in vec3 v_eye_dir;
AT(3) in vec3 v_light_dir;
AT(4) in float v_exposure;

// Bends a normal by a normal map's texel. The mesh has no tangents: they follow from how the position and the texture
// coordinate change between pixels.
vec3 mapped_normal(vec3 normal, vec3 position, vec2 uv, vec3 texel) {
  mat2x3 across = mat2x3(cross(dFdy(position), normal), cross(normal, dFdx(position)));
#ifdef VULKAN
  across = -across;  // Its rows count from the top.
#endif
  vec3 tangent = across * vec2(dFdx(uv.x), dFdy(uv.x));
  vec3 bitangent = across * vec2(dFdx(uv.y), dFdy(uv.y));
  // Both are zero when the tiling is.
  float scale = inversesqrt(max(max(dot(tangent, tangent), dot(bitangent, bitangent)), 1e-30));
  return normalize(mat3(tangent * scale, bitangent * scale, normal) * (texel * 255.0 - 128.0) / 127.0);
}

void main() {
  const float REFLECTANCE = 0.9, GLOSS = 0.9 * 0.14, SHININESS = 6.0;
  vec3 normal = mapped_normal(normalize(tes_normal), -v_eye_dir, tes_uv, texture(tex_normal, tes_uv).xyz);
  vec3 light = normalize(v_light_dir);
  float facing = dot(normal, light);

  vec3 stone = texture(tex_diffuse, tes_uv).rgb * REFLECTANCE;
  vec3 color = stone * light_ambient.rgb;
  if (facing > 0.0) {
    color += stone * light_diffuse.rgb * facing;
    color += GLOSS * pow(abs(dot(reflect(-light, normal), normalize(v_eye_dir))), SHININESS);
  }
  if (use_ao == 1) color *= texture(tex_ao, tes_uv).r;
  FragColor = vec4(color * v_exposure, 1.0);
}
