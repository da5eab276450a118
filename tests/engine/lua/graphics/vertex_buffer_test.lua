-- window: gl_version_major="4" gl_version_minor="5"
local FLOAT, UNSIGNED, STRIDE, COLOR, TAG = 1, 2, 28, 8, 24
local TRIANGLES, STRIP, FAN, LINES, LOOP = 0, 1, 9, 0, 2

tv_renderer.set_depth_test_state(0)
tv_gpu_program.bind(tv_gpu_program.create(
  [[#version 330
    layout(location = 0) in vec2 position; layout(location = 1) in vec4 tint; layout(location = 2) in uint tag;
    out vec4 color;
    void main() { gl_Position = vec4(position, 0, 1); color = vec4(tint.r, tint.a, float(tag) / 255, 1); }]],
  "#version 330\nin vec4 color; out vec4 c; void main() { c = color; }"))

-- A square through the centres of the pixels 8 and 39, in the order of a fan.
local buffer = tv_vb.create(4 * STRIDE, 3)
tv_vb.set_vertex_attrib_data(buffer, 0, 0, FLOAT, 2, STRIDE, 0)
tv_vb.set_vertex_attrib_data(buffer, 1, 1, FLOAT, 4, STRIDE, COLOR)
tv_vb.set_vertex_attrib_data(buffer, 2, 2, UNSIGNED, 1, STRIDE, TAG)
expect("size", select(2, tv_vb.map(buffer)), 4 * STRIDE)
for i, corner in ipairs { { 8, 8 }, { 39, 8 }, { 39, 39 }, { 8, 39 } } do
  local vertex = (i - 1) * STRIDE
  tv_vb.set_value_2f(buffer, vertex, (corner[1] + 0.5) / 32 - 1, (corner[2] + 0.5) / 32 - 1)
  tv_vb.set_value_4f(buffer, vertex + COLOR, 1, 0, 0, 0.8)
  tv_vb.set_value_1ui(buffer, vertex + TAG, 77)
end
tv_vb.set_value_3f(buffer, 4 * STRIDE - 8, 0, 0, 0) -- runs past the end
tv_vb.set_value_4x4f(buffer, -4)
tv_vb.unmap(buffer)
tv_vb.set_value_1f(buffer, COLOR, 0) -- not mapped

local function draw(how, ...)
  tv_renderer.clear_color_buffer(0, 0, 0, 1)
  tv_vb.bind(buffer)
  tv_vb["draw_" .. how](buffer, ...)
  tv_vb.unbind(buffer)
  return rig.count_pixels(255, 204, 77)
end

for _, case in ipairs {
  { pixels = 3, "points", 3, 1 },
  { pixels = 62, "lines", 4, 0, LINES },
  { pixels = 93, "lines", 4, 0, STRIP },
  { pixels = 124, "lines", 4, 0, LOOP },
  { pixels = 480, "triangles", 3, 0, TRIANGLES, within = 20 },
  { pixels = 720, "triangles", 4, 0, STRIP, within = 20 },
  { pixels = 961, "triangles", 4, 0, FAN },
  { pixels = 0, "triangles", 4, 0, 5 },
  { pixels = 0, "points", 4, 1 },
  { pixels = 0, "points", -1, 0 },
} do
  expect(table.concat(case, " "), draw(table.unpack(case)), case.pixels, case.within)
end

tv_vb.particles_update_color_alpha(buffer, 1000, COLOR + STRIDE, STRIDE, 0.6)
tv_vb.particles_update_color_alpha(buffer, 1, COLOR + 2 * STRIDE, STRIDE, 0.6)
tv_vb.particles_update_color_alpha(buffer, 1, COLOR + 2 * STRIDE, STRIDE, -0.4)
draw("points", 4, 0)
expect_pixel("not faded", 8, 8, { 255, 204, 77 })
expect_pixel("faded", 39, 8, { 255, 51, 77 })
expect_pixel("faded to 0 and no further", 39, 39, { 255, 102, 77 })

tv_vb.set_vertex_attrib_instancing_divisor(buffer, 1, 1)
expect("one colour for the instance", draw("points", 4, 0), 4)

tv_vb.set_vertex_attrib_data(buffer, 2, 3, FLOAT, 9, -1, 0) -- a description that GL would refuse
tv_vb.bind(buffer)
tv_vb.kill(buffer)
tv_renderer.draw_points(4, 0) -- must not read the killed buffer's attributes
expect("killed", select(2, tv_vb.map(buffer)), 0)
expect("impossible size", tv_vb.create(-1, 1), 0)
expect("GL errors", tv_renderer.get_opengl_error(), 0)
