#version 330

in vec2 uv;
in vec4 ink;
uniform sampler2D atlas;  // Its one channel says how much of a texel a glyph covers.
out vec4 color;

void main() { color = vec4(ink.rgb, ink.a * texture(atlas, uv).r); }
