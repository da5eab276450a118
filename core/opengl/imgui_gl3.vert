// The back end puts the #version line in front: 130 or 150.
uniform mat4 ProjMtx;
in vec2 Position;
in vec2 UV;
in vec4 Color;
out vec2 v_uv;
out vec4 v_color;

void main() {
  v_uv = UV;
  v_color = Color;
  gl_Position = ProjMtx * vec4(Position, 0.0, 1.0);
}
