#version 450
#extension GL_EXT_multiview : require

// The index of the view, which is 0 where the pass draws one.
layout(location = 0) in vec4 color;
layout(location = 1) in vec2 uv;
layout(location = 0) out vec4 result;

void main() { result = color + vec4(float(gl_ViewIndex)); }
