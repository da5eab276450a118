#version 450

// Reads the third component of its push constants, which a test turns into a fifth.
layout(push_constant) uniform Constants { vec4 tint; };

void main() { gl_Position = vec4(tint.z); }
