layout(triangles, equal_spacing, ccw) in;

BOUND_AT(3) uniform sampler2D tex_displ;

AT(0) in vec4 tcs_normal[];
AT(1) in vec4 tcs_uv[];
AT(2) in PnAxis tcs_patch[];
AT(0) out vec3 tes_normal;
AT(1) out vec2 tes_uv;
AT(2) out vec3 v_eye_dir;
AT(3) out vec3 v_light_dir;
AT(4) out float v_exposure;

void main() {
  vec3 weights = gl_TessCoord.zxy;
  mat3 positions = mat3(gl_in[0].gl_Position.xyz, gl_in[1].gl_Position.xyz, gl_in[2].gl_Position.xyz);
  mat3 normals = mat3(tcs_normal[0].xyz, tcs_normal[1].xyz, tcs_normal[2].xyz);
  PnAxis controls[3] = PnAxis[3](tcs_patch[0], tcs_patch[1], tcs_patch[2]);
  tes_uv = mat3x2(tcs_uv[0].xy, tcs_uv[1].xy, tcs_uv[2].xy) * weights * uv_tiling.xy;

  vec3 normal = pn_normal(normals, controls, weights, tess_params.w);
  vec3 position = pn_position(positions, controls, weights, tess_params.w);
  // Mid-grey leaves the surface in place.
  if (use_displ == 1) position += normal * (textureLod(tex_displ, tes_uv, 0.0).x - 0.5) * 2.0 * tess_params.y;

  vec4 seen = tve3d_ViewMatrix * (tve3d_ModelMatrix * vec4(position, 1.0));
  tes_normal = (tve3d_ViewMatrix * (tve3d_ModelMatrix * vec4(normal, 0.0))).xyz;
  v_eye_dir = -seen.xyz;
  v_light_dir = (tve3d_ViewMatrix * light_position - seen).xyz;
  v_exposure = clamp((2.6 - position.z) * 0.5, 0.0, 1.0);  // The mesh's own z axis points at the floor.
  gl_Position = tve3d_ProjectionMatrix * seen;
#ifdef VULKAN
  gl_Position = to_vulkan_clip(gl_Position);
#endif
}
