// Background 1: a flight down a twisting, six-fluted shaft that is lined with an image.
vec3 vortex(sampler2D image, vec2 pixel, vec2 resolution, vec2 center_offset, float time) {
  const float PI = 3.14159;
  vec2 p = 0.5 * ((2.0 * pixel - resolution) / resolution.y + center_offset);
  float radius = length(p);
  float angle = atan(p.y, p.x) + sin(0.6 * radius - 0.5 * time);
  float flute = 0.5 + 0.5 * cos(6.0 * angle);
  float depth = time + 1.0 / (radius + 0.1 * smoothstep(0.2, 0.8, flute));
  float shadow = (smoothstep(0.0, 0.4, flute) - smoothstep(0.6, 1.0, flute)) * radius;
  vec2 uv = vec2(depth, 3.0 * angle / PI);
#if __VERSION__ < 130
  return texture(image, uv).rgb * radius * (1.0 - 0.6 * shadow);
#else
  // The angle jumps on the left of the centre. Its mirror image has the same slope without the jump.
  vec2 seamless = vec2(depth, 3.0 * atan(p.y, abs(p.x)) / PI);
  return textureGrad(image, uv, dFdx(seamless), dFdy(seamless)).rgb * radius * (1.0 - 0.45 * shadow) * radius;
#endif
}
