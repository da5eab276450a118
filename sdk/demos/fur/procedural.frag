// Shows the function `background` that is put before it. Switch: TINTED applies `tint`.
uniform vec3 iResolution;
uniform float iTime;
uniform vec4 tint;

void main() {
  vec3 color = background(gl_FragCoord.xy, iResolution.xy, iTime);
#ifdef TINTED
  color = tinted(color, tint);
#endif
  FragColor = vec4(color, 1.0);
}
