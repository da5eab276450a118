// The cameras' matrices are OpenGL's. In Vulkan's clip space y points down, and depth runs from 0 instead of -w.
vec4 to_vulkan_clip(vec4 position) {
  return vec4(position.x, -position.y, 0.5 * (position.z + position.w), position.w);
}
