-- window: msaa="4X MSAA" gl_version_major="4" gl_version_minor="5"
-- Screenshots of a multisampled window hold what it shows: each pixel is the average of its four samples, so that a
-- slanted edge of white on black has the five levels 0, 1/4, 1/2, 3/4 and 1, and never only the two of one sample.
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")

local program = tv_gpu_program.create([[#version 450
const vec2 corners[3] = vec2[](vec2(-1, -1), vec2(1, -0.3), vec2(-1, 1));
void main() { gl_Position = vec4(corners[gl_VertexID], 0, 1); }]], shaders.pixel "vec4(1)")
tv_renderer.clear_color_depth_buffers(0, 0, 0, 1, 1)
tv_renderer.set_depth_test_state(0)
tv_renderer.msaa(1)
tv_gpu_program.bind(program)
tv_renderer.draw_triangles(3, 0)
-- A scissor and a colour mask that a draw would heed do not cut what is read.
tv_renderer.set_scissor_state(1)
tv_renderer.set_scissor(0, 0, 8, 8)
tv_renderer.set_color_mask(0, 0, 0, 0)

--- The grey levels of a 64 by 64 BMP file of 32 bits, rounded to quarters, in rising order.
local function levels_of(path)
  local bytes, found, seen = read_file(path), {}, {}
  local start = string.unpack("<I4", bytes, 11)
  expect("a full picture: " .. path, #bytes - start, 64 * 64 * 4)
  for i = start + 1, #bytes, 4 do
    local quarter = math.floor(bytes:byte(i) / 255 * 4 + 0.5)
    if not seen[quarter] then seen[quarter], found[#found + 1] = true, quarter end
  end
  table.sort(found)
  return found
end

local FIVE = { 0, 1, 2, 3, 4 }
tv_utils.do_screenshot_v5(rig.scratch .. "now.bmp", 0, 0, 64, 64, 0, "bmp", "", "stb")
expect("saved at once", levels_of(rig.scratch .. "now.bmp"), FIVE)
tv_utils.do_screenshot_v6(rig.scratch .. "queued.bmp", 0, 0, 64, 64, 0, "bmp", "", "stb")
repeat next_frame() until tv_utils.screenshot_threaded_get_stats() == 1
expect("saved by the thread", levels_of(rig.scratch .. "queued.bmp"), FIVE)
tv_utils.screenshot_kill_image_saving_thread()
