#version 120
uniform mat4 ProjMtx;
varying vec2 v_uv;
varying vec4 v_color;

void main() {
  v_uv = gl_MultiTexCoord0.xy;
  v_color = gl_Color;
  gl_Position = ProjMtx * vec4(gl_Vertex.xy, 0.0, 1.0);
}
