#version 330

in vec4 tve3d_Position;
in vec4 tve3d_Color;
uniform mat4 tve3d_ModelViewProjectionMatrix;
uniform vec4 tve3d_Viewport;
out vec3 light;

void main() {
  gl_Position = tve3d_ModelViewProjectionMatrix * tve3d_Position;
  gl_PointSize = max(tve3d_Viewport.w / 270, 1);
  light = tve3d_Color.rgb * 18 / (gl_Position.w * gl_Position.w);  // Dimmer with distance.
}
