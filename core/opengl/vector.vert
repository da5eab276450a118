// The back end puts the #version line in front: 120, 130 or 150.
#if __VERSION__ < 130
#define IN attribute
#define OUT varying
#else
#define IN in
#define OUT out
#endif

uniform vec2 frame_size;
uniform float sheet_side;
uniform mat3 to_gradient;
IN vec4 vertex;  // The position, then the texel.
OUT vec2 position;
OUT vec2 gradient_position;
OUT vec2 uv;

void main() {
  position = vertex.xy;
  gradient_position = (to_gradient * vec3(position, 1.0)).xy;
  uv = vertex.zw / sheet_side;
  gl_Position = vec4((position / frame_size * 2.0 - 1.0) * vec2(1.0, -1.0), 0.0, 1.0);
}
