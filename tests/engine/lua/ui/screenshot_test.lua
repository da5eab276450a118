-- Green below, blue above.
tv_renderer.set_scissor_state(1)
tv_renderer.clear_color_depth_buffers(0, 0, 1, 1, 1)
tv_renderer.set_viewport_scissor(0, 0, 64, 32)
tv_renderer.clear_color_depth_buffers(0, 1, 0, 1, 1)
tv_renderer.set_viewport_scissor(0, 0, 64, 64)

local function saved(name) return read_file(rig.scratch .. name) end

tv_utils.do_screenshot("first.jpg", 0)
tv_utils.do_screenshot_v2(rig.scratch .. "flipped.jpg", 1)
tv_utils.do_screenshot_v2(rig.scratch .. "as_read.jpg", 0)
expect_true("the first version writes into the demo's folder", saved("first.jpg"))
expect_true("and upright", saved("first.jpg") == saved("flipped.jpg") and saved("first.jpg") ~= saved("as_read.jpg"))

-- A codec that is not there, or none, is named with those that are.
tv_utils.do_screenshot_v5(rig.scratch .. "none", 0, 0, 8, 8, 0, "png", "", "no such codec")
tv_utils.do_screenshot_v6(rig.scratch .. "unnamed", 0, 0, 8, 8, 0, "png", "", "")
expect("unknown codec", { saved("none"), saved("unnamed") }, {})
expect_log("Unable to write the screenshot " .. rig.scratch .. "none: there is no image codec \"no such codec\" (the codecs are stb, tinyexr", 1)
expect_log("Unable to write the screenshot " .. rig.scratch .. "unnamed: no image codec is named (the codecs are stb, tinyexr", 1)

tv_utils.do_screenshot_v6(rig.scratch .. "a", 0, 0, 64, 64, 0, "png", "", "stb")
tv_utils.do_screenshot_v6(rig.scratch .. "b", 0, 0, 64, 64, 0, "bmp", "", "stb")
repeat next_frame() until tv_utils.screenshot_threaded_get_stats() == 2
expect("queued images keep their formats", {saved("a"):sub(2, 4), saved("b"):sub(1, 2)}, {"PNG", "BM"})

-- Screenshots answer nothing, so the log says what was lost.
local missing = rig.scratch .. "no such folder/"
rig.clear_log()
tv_utils.do_screenshot(missing .. "v1.jpg", 1)
tv_utils.do_screenshot("no such folder/in_the_demo.jpg", 0)
tv_utils.do_screenshot_v2(missing .. "v2.jpg", 0)
tv_utils.do_screenshot_v3(missing .. "v3.jpg", 0, 0, 8, 8, 0)
tv_utils.do_screenshot_v4(missing .. "v4.png", 0, 0, 8, 8, 0, "png", "")
tv_utils.do_screenshot_v5(missing .. "now.png", 0, 0, 8, 8, 0, "png", "", "stb")
tv_utils.do_screenshot_v6(missing .. "later.png", 0, 0, 8, 8, 0, "png", "", "stb")
repeat next_frame() until tv_utils.screenshot_threaded_get_stats() == 3
for _, name in ipairs {"v1.jpg", "in_the_demo.jpg", "v2.jpg", "v3.jpg", "v4.png", "now.png", "later.png"} do
  expect_log("Unable to write the screenshot " .. missing .. name, 1)
end
tv_utils.screenshot_kill_image_saving_thread()

--- The colour at x, y from the top left of a BMP file as stb writes it, its rows from the bottom up.
local function bmp_pixel(path, x, y)
  local bytes = read_file(path)
  local start, width, height = string.unpack("<I4", bytes, 11), string.unpack("<i4", bytes, 19), string.unpack("<i4", bytes, 23)
  local i = start + ((height - 1 - y) * width + x) * string.unpack("<I2", bytes, 29) // 8 + 1
  return { bytes:byte(i + 2), bytes:byte(i + 1), bytes:byte(i) }
end

do -- A screenshot after the UI frame's end holds that UI, which the frame's end then leaves alone; one taken while
  -- the frame is open has none yet. OpenGL reads rows from the bottom up, so that flip 1 gives the upright picture.
  local ui = tv_imgui
  ui.init_v2("")
  next_frame()
  local width, height = tv_window.getsize(0)
  local function shot(name, flip)
    tv_utils.do_screenshot_v5(rig.scratch .. name, 0, 0, width, height, flip, "bmp", "", "stb")
    return rig.scratch .. name
  end
  tv_renderer.set_scissor_state(0)
  tv_renderer.set_viewport_scissor(0, 0, width, height)
  tv_renderer.clear_color_depth_buffers(0, 0, 1, 1, 1)
  rig.clear_log()
  ui.frame_begin(width, height, -1, -1, 0, 0, 0)
  ui.select_draw_list(2)
  ui.add_rect_to_drawlist(0, 0, 16, 16, 255, 0, 0, 255, 0, 1, 1) -- at the top left
  local open = shot("open.bmp", 1)
  ui.frame_end()
  local upright, as_read = shot("upright.bmp", 1), shot("as_read.bmp", 0)
  tv_renderer.clear_color_depth_buffers(0, 0, 1, 1, 1) -- what the script draws after the picture lies above the UI
  next_frame()
  expect("while the frame is open, after its end, and as read", { bmp_pixel(open, 8, 8), bmp_pixel(upright, 8, 8),
    bmp_pixel(as_read, 8, height - 9), bmp_pixel(upright, 8, height - 9) }, { { 0, 0, 255 }, { 255, 0, 0 },
    { 255, 0, 0 }, { 0, 0, 255 } })
  expect_pixel("the UI was drawn once, before the last clear", 8, height - 9, { 0, 0, 255 })
  expect_log("the frame was never ended", 0)
end
