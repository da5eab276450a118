uniform mat4 tve3d_ModelViewProjectionMatrix;
uniform mat4 tve3d_ModelViewMatrix;
uniform mat4 tve3d_ViewMatrix;
uniform sampler2D t0;  // The fur's colour.
uniform float furlen;  // How far out this shell lies.
uniform float uvscale;
uniform float time;
uniform vec4 lp1, lp2, lp3;  // The lights' positions.

VARYING vec3 hd[3];  // Towards the lights.
VARYING vec4 v_normal;
VARYING vec4 v_uv;
VARYING vec4 v_color;

void main() {
  v_uv = tve3d_TexCoord0 * uvscale;
  v_color = tve3d_Color;

  vec3 direction = hair_direction(tve3d_Position, tve3d_Normal.xyz, time);
  float reach = furlen * hair_length(texture(t0, v_uv.xy).rgb);
  vec4 position = vec4(tve3d_Position.xyz + reach * direction, 1.0);
  gl_Position = tve3d_ModelViewProjectionMatrix * position;

  vec3 seen = (tve3d_ModelViewMatrix * position).xyz;
  hd[0] = (tve3d_ViewMatrix * lp1).xyz - seen;
  hd[1] = (tve3d_ViewMatrix * lp2).xyz - seen;
  hd[2] = (tve3d_ViewMatrix * lp3).xyz - seen;
  v_normal = tve3d_ModelViewMatrix * vec4(direction, 0.0);
}
