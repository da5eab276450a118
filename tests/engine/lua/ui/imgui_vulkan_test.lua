-- window: renderer_type="Vulkan2" renderer_options="vulkan_enable_validation_layer" width="200" height="200"
-- In a Vulkan window the UI is drawn by frame_end, into the frame's command buffer.
local ui, vk = tv_imgui, tv_vk
local BARE, RGBA = 1 | 2 | 4, 3

local function frame(contents)
  vk.clear_color_depth_buffers(0, 0, 1, 1, 1)
  vk.frame_command_buffer_begin()
  ui.frame_begin(200, 200, -1, -1, 0, 0, 0)
  ui.window_begin("panel", 200, 200, 0, 0, BARE, 0, 0)
  if pcall(contents) then
    ui.window_end()
    ui.frame_end()
  end
  vk.frame_command_buffer_end()
  next_frame()
end
local function fill(r, g, b) return function() ui.add_rect_to_drawlist(50, 50, 150, 150, r, g, b, 255, 0, 1, 1) end end

expect("init", ui.init_v2(""), 1)
frame(fill(255, 0, 0))
expect_pixel("a rectangle", 100, 100, {255, 0, 0})

local texture = tv_texture.create_2d(2, 2, RGBA)
frame(function() ui.image_with_bg(texture, 150, 150, 0, 1, 0, 1, 1, 1, 1, 0) end)
expect_pixel("a clear image on its background", 100, 100, {0, 255, 0})

-- A picture past the device's largest image is refused from its header, that limit named, and the 0 that stands for
-- it draws nothing.
rig.clear_log()
local tga = string.pack("<I3I2I2I1I4I2I2I1I1", 0x20000, 0, 0, 0, 0, 20000, 1, 24, 0)
expect("past the device's largest image", tv_texture.create_from_file_v5(write_file("wide.tga", tga), RGBA), 0)
expect_log("20000 x 1 pixels, beyond the renderer's largest texture (maxImageDimension2D ")
frame(function() end)
local empty = { rig.pixel(100, 100) }
frame(function() ui.image_with_bg(0, 150, 150, 0, 1, 0, 1, 1, 1, 1, 0) end)
expect_pixel("no image for a refused picture", 100, 100, empty, 0)

-- No cube texture is taken here, so a cube map is refused before any of its faces is read.
rig.clear_log()
local damaged = write_file("damaged.tga", "no picture")
expect("a cube map", tv_texture.create_cube_from_file(damaged, damaged, damaged, damaged, damaged, damaged, 1, 1, 0), 0)
expect_log("***Cube texture loading failed: the renderer takes no cube textures")
expect("no face decoded", rig.count_log("unable to load an image"), 0)
rig.clear_log()

local function white_pixels(font)
  frame(function() ui.push_font(font); ui.text("WW"); ui.pop_font() end)
  return rig.count_pixels(255, 255, 255, 60)
end
local small = white_pixels(0)
local large = ui.add_font_from_file(rig.build_path "bin/data/fonts/Hack-Regular.ttf", 60)
ui.rebuild_all_fonts()
expect_true("a rebuilt atlas is used", small > 0 and white_pixels(large) > 5 * small)

frame(function() error("slip") end)
frame(fill(0, 255, 0))
expect_pixel("the frame after a script's slip", 100, 100, {0, 255, 0})

do -- The scene's draws after the UI, in the same pass, keep the pipeline, descriptor set, push constants and viewport
  -- that it set up before.
  local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
  local PIXEL = 16
  local pushed = shaders.vk_set(function(set) vk.descriptorset_add_push_constant_range(set, 16, 0, PIXEL) end)
  local green, empty = shaders.vk_fill "vec4(0.0, 1.0, 0.0, 1.0)"
  for _, case in ipairs {
    { "a fill", green, empty },
    { "a pushed colour", shaders.vk_built(shaders.vk_program("color", "layout(push_constant) uniform C { vec4 color; };"), pushed), pushed,
      push = function() vk.descriptorset_push_constant_4f(pushed, 0, 1, 0, 1, 0, PIXEL) end },
  } do
    vk.clear_color_depth_buffers(0, 0, 1, 1, 1)
    vk.frame_command_buffer_begin()
    vk.set_viewport_scissor(0, 0, 100, 200)
    vk.descriptorset_bind(case[3])
    vk.pipeline_bind(case[2])
    if case.push then case.push() end
    ui.frame_begin(200, 200, -1, -1, 0, 0, 0)
    ui.window_begin("corner", 40, 40, 150, 150, BARE, 0, 0)
    ui.window_end()
    ui.frame_end()
    tv_renderer.draw_triangles(3, 0)
    vk.frame_command_buffer_end()
    next_frame()
    expect_pixel(case[1] .. " drawn after the UI", 50, 100, { 0, 255, 0 })
    expect_pixel(case[1] .. " in the scene's viewport only", 150, 100, { 0, 0, 255 })
  end
end

do -- A screenshot holds the last frame shown, with its UI: taken in a frame, the one before. Vulkan reads rows from
  -- the top down, so that flip 0 gives the upright picture.
  local function bmp_pixel(path, x, y) -- as stb writes it, its rows from the bottom up
    local bytes = read_file(path)
    local start, width, height = string.unpack("<I4", bytes, 11), string.unpack("<i4", bytes, 19), string.unpack("<i4", bytes, 23)
    local i = start + ((height - 1 - y) * width + x) * string.unpack("<I2", bytes, 29) // 8 + 1
    return { bytes:byte(i + 2), bytes:byte(i + 1), bytes:byte(i) }
  end
  local function top(r, g, b) return function() ui.add_rect_to_drawlist(0, 0, 200, 50, r, g, b, 255, 0, 1, 1) end end
  frame(top(255, 0, 0))
  frame(function()
    top(0, 255, 0)()
    tv_utils.do_screenshot_v5(rig.scratch .. "upright.bmp", 0, 0, 200, 200, 0, "bmp", "", "stb")
    tv_utils.do_screenshot_v5(rig.scratch .. "mirrored.bmp", 0, 0, 200, 200, 1, "bmp", "", "stb")
  end)
  local upright, mirrored = rig.scratch .. "upright.bmp", rig.scratch .. "mirrored.bmp"
  local below = bmp_pixel(upright, 100, 190)
  expect("the frame before, upright and mirrored", { bmp_pixel(upright, 100, 10), bmp_pixel(mirrored, 100, 190),
    bmp_pixel(mirrored, 100, 10) }, { { 255, 0, 0 }, { 255, 0, 0 }, below })
  expect_true("the window below the bar", below[1] < 100, below[1])
end

ui.terminate()
tv_nvg.init(1)
expect_log("NanoVG - unable to initialize!", 1)
expect_log("[error]", 1)
