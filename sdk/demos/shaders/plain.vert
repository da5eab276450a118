// Transforms the position and passes the rest on.
uniform mat4 tve3d_ModelViewProjectionMatrix;
VARYING vec4 v_uv;
VARYING vec4 v_color;

void main() {
  gl_Position = tve3d_ModelViewProjectionMatrix * tve3d_Position;
  v_uv = tve3d_TexCoord0;
  v_color = tve3d_Color;
}
