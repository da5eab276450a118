uniform mat4 view_mat;
uniform vec2 screen_size;
uniform vec3 sun_dir;
uniform float inv_tan_fov;

void main() {
  FragColor = vec4(landscape(gl_FragCoord.xy, screen_size, view_mat, sun_dir, inv_tan_fov), 1.0);
}
