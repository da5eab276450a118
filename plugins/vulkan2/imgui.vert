#version 450

layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;

// From UI coordinates to clip space.
layout(push_constant) uniform uPushConstant {
  vec2 uScale;
  vec2 uTranslate;
};

layout(location = 0) out vec4 color;
layout(location = 1) out vec2 uv;

void main() {
  color = aColor;
  uv = aUV;
  gl_Position = vec4(aPos * uScale + uTranslate, 0.0, 1.0);
}
