// Text is laid out from the top left corner; the camera's origin is the middle of the viewport.
uniform mat4 tve3d_ModelViewProjectionMatrix;
uniform vec4 tve3d_Viewport;
VARYING vec4 v_uv;
VARYING vec4 v_color;

void main() {
  vec2 centered = tve3d_Position.xy + vec2(-0.5, 0.5) * tve3d_Viewport.zw;
  gl_Position = tve3d_ModelViewProjectionMatrix * vec4(centered, tve3d_Position.z, 1.0);
  v_uv = tve3d_TexCoord0;
  v_color = tve3d_Color;
}
