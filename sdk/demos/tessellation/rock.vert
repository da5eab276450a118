VARYING vec4 v_normal;
VARYING vec4 v_uv;

void main() {
  gl_Position = tve3d_Position;
  v_normal = tve3d_Normal;
  v_uv = tve3d_TexCoord0;
}
