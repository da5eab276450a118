// The back end puts the #version line in front: 120, 130 or 150.
#if __VERSION__ < 130
#define IN varying
#define texture texture2D
#define color gl_FragColor
#else
#define IN in
out vec4 color;
#endif

uniform sampler2D sheet;
uniform vec4 inner;  // Both colours are premultiplied.
uniform vec4 outer;
uniform bool is_linear;
uniform vec4 box;      // Half the width and height, the corner radius, the feather.
uniform vec4 scissor;  // Left, top, right, bottom.
IN vec2 position;
IN vec2 gradient_position;
IN vec2 uv;

// Negative inside.
float distance_to_box(vec2 point) {
  vec2 beyond = abs(point) - box.xy + box.z;
  return length(max(beyond, 0.0)) + min(max(beyond.x, beyond.y), 0.0) - box.z;
}

void main() {
  float blend = is_linear ? gradient_position.x : distance_to_box(gradient_position) / box.w + 0.5;
  vec2 kept = step(scissor.xy, position) * step(position, scissor.zw);
  color = mix(inner, outer, clamp(blend, 0.0, 1.0)) * (texture(sheet, uv).r * kept.x * kept.y);
}
