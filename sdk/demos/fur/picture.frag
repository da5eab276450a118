// Background 4: the image as it is.
uniform sampler2D tex0;
uniform vec4 tint;
VARYING vec4 v_uv;

void main() {
  FragColor = vec4(tinted(texture(tex0, vec2(v_uv.x, -v_uv.y)).rgb, tint), 1.0);
}
