#version 150

in vec4 tve3d_TexCoord0;  // the corner of the screen, from -1 to 1
uniform mat4 screen_to_sky;
out vec3 direction;

void main() {
  direction = (screen_to_sky * vec4(tve3d_TexCoord0.xy, 0.0, 1.0)).xyz;
  // Just short of the far plane, so that the sky passes the depth test only where nothing else is.
  gl_Position = vec4(tve3d_TexCoord0.xy, 0.999999, 1.0);
}
