uniform sampler2D tex0;
VARYING vec4 v_uv;

void main() {
  FragColor = texture(tex0, v_uv.xy);
}
