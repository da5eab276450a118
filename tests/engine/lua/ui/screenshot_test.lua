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
