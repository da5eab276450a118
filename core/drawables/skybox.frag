#version 150

in vec3 direction;
uniform samplerCube sky;  // unit 0
out vec4 color;

void main() { color = vec4(texture(sky, direction).rgb, 1.0); }
