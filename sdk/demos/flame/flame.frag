#version 150

uniform sampler2D fire_tex;
out vec4 Out_Color;

void main() {
  // One sprite is barely there. The flame is the sum of millions.
  Out_Color = vec4(texture(fire_tex, gl_PointCoord).rgb, 0.005);
}
