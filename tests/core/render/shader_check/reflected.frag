#version 450

// Reads two of what reflected.vert writes, and one that it does not; declares another that it never reads.
layout(location = 3) in vec4 third_light;
layout(location = 41, component = 2) flat in ivec2 index;
layout(location = 42) in vec4 not_written;
layout(location = 43) in vec4 never_read;
layout(location = 0) out vec4 color;

void main() { color = third_light * float(index.x) + not_written; }
