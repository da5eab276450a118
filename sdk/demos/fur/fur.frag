// Switches: THREE_TAPS reads a third noise texture; TINTED applies `tint`.
uniform sampler2D t0;          // The fur's colour.
uniform sampler2D t1, t2, t3;  // Noise: alpha marks hairs, and the colour darkens towards the skin.
uniform float furlayer;
uniform vec4 la1, la2, la3;  // The lights' ambient colours.
uniform vec4 ld1, ld2, ld3;  // Their diffuse colours.
uniform vec4 tint;

VARYING vec3 hd[3];
VARYING vec4 v_normal;
VARYING vec4 v_uv;
VARYING vec4 v_color;

void main() {
  vec2 uv = v_uv.xy;
  vec4 c1 = texture(t1, uv);
#ifdef THREE_TAPS
  vec4 c2 = texture(t2, uv);
  vec4 c3 = texture(t3, uv);
  vec3 shade = 0.4 * c1.rgb + 0.3 * c2.rgb + 0.3 * c3.rgb;
  float coverage = (c1.a + c2.a + c3.a) * 0.333 * tip_fade(furlayer, 2.0);
  vec2 reflectance = vec2(0.65, 0.75);
#else
  vec4 c2 = texture(t2, 2.0 * uv);
  vec3 shade = 0.7 * c1.rgb + 0.3 * c2.rgb;
  float coverage = (c1.a + c2.a) * 0.5 * tip_fade(furlayer, 4.0);
  vec2 reflectance = vec2(0.95);
#endif

  vec3 normal = normalize(v_normal.xyz);
  vec3 light = hair_light(la1, ld1, reflectance, normal, hd[0]) + hair_light(la2, ld2, reflectance, normal, hd[1]) +
               hair_light(la3, ld3, reflectance, normal, hd[2]);
  vec4 color = vec4(texture(t0, uv).rgb * shade * light, coverage) * v_color;
#ifdef TINTED
  color.rgb = tinted(color.rgb, tint);
#endif
  FragColor = color;
}
