#version 330

in vec3 lit;
in float above_foot;
out vec4 color;

const vec3 kBackground = vec3(0.03, 0.03, 0.07);

void main() { color = vec4(mix(kBackground, lit, above_foot * above_foot), 1); }
