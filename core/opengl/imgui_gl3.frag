// The back end puts the #version line in front: 130 or 150.
uniform sampler2D tex0;
in vec2 v_uv;
in vec4 v_color;
out vec4 FragColor;

void main() { FragColor = v_color * texture(tex0, v_uv); }
