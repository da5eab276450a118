#version 120
uniform sampler2D tex0;
varying vec2 v_uv;
varying vec4 v_color;

void main() { gl_FragColor = v_color * texture2D(tex0, v_uv); }
