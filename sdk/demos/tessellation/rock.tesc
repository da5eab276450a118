layout(vertices = 3) out;

AT(0) in vec4 v_normal[];
AT(1) in vec4 v_uv[];
AT(0) out vec4 tcs_normal[];
AT(1) out vec4 tcs_uv[];
AT(2) out PnAxis tcs_patch[];

void main() {
  gl_out[gl_InvocationID].gl_Position = gl_in[gl_InvocationID].gl_Position;
  tcs_normal[gl_InvocationID] = v_normal[gl_InvocationID];
  tcs_uv[gl_InvocationID] = v_uv[gl_InvocationID];

  // Each of the three invocations works out one coordinate.
  mat3 positions = mat3(gl_in[0].gl_Position.xyz, gl_in[1].gl_Position.xyz, gl_in[2].gl_Position.xyz);
  mat3 normals = mat3(v_normal[0].xyz, v_normal[1].xyz, v_normal[2].xyz);
  tcs_patch[gl_InvocationID] = pn_control_values(positions, normals, gl_InvocationID);

  if (gl_InvocationID == 0) {
    gl_TessLevelOuter[0] = gl_TessLevelOuter[1] = gl_TessLevelOuter[2] = tess_params.x;
    gl_TessLevelInner[0] = tess_params.x;
  }
}
