uniform sampler2D tex0;
VARYING vec4 v_uv;
VARYING vec4 v_color;

void main() {
  FragColor = v_color * texture(tex0, v_uv.xy).r;
}
