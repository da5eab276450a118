#version 330

in vec4 tve3d_Position;
in vec4 tve3d_TexCoord0;
in vec4 tve3d_Color;
uniform mat4 tve3d_ModelViewProjectionMatrix;
out vec2 uv;
out vec4 ink;

void main() {
  gl_Position = tve3d_ModelViewProjectionMatrix * tve3d_Position;
  uv = tve3d_TexCoord0.xy;
  ink = tve3d_Color;
}
