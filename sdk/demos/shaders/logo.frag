uniform sampler2D tex0;
uniform vec2 uvtiling;
uniform vec4 color;
VARYING vec4 v_uv;

void main() {
  FragColor = texture(tex0, v_uv.xy * uvtiling) * color;
}
