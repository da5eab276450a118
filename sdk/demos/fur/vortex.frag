uniform sampler2D iChannel0;
uniform vec3 iResolution;
uniform float iTime;
uniform vec2 center_offset;
uniform vec4 tint;

void main() {
  FragColor = vec4(tinted(vortex(iChannel0, gl_FragCoord.xy, iResolution.xy, center_offset, iTime), tint), 1.0);
}
