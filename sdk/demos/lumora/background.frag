uniform sampler2D tex0;
uniform vec4 color;
VARYING vec4 v_uv;
VARYING vec4 v_color;

void main() {
  FragColor = texture(tex0, v_uv.xy * vec2(1.0, -1.0)) * v_color * color;
}
