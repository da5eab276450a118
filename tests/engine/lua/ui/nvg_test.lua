-- window: width="200" height="200"
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local vg, SIDE = tv_nvg, 200
local BLACK, WHITE, RED, GREEN = { 0, 0, 0 }, { 255, 255, 255 }, { 255, 0, 0 }, { 0, 255, 0 }
local LEFT, CENTRE, RIGHT, TOP, MIDDLE, BOTTOM, HOLE = 1, 2, 4, 8, 16, 32, 2

local function frame(draw)
  tv_renderer.clear_color_depth_buffers(0, 0, 0, 1, 1)
  vg.begin_frame(SIDE, SIDE, 1)
  draw()
  vg.end_frame()
end
local function expect_at(what, x, y, color) expect_pixel(what, x, SIDE - 1 - y, color) end
local function lit() return SIDE * SIDE - rig.count_pixels(0, 0, 0, 0) end
local function disc() vg.circle(100, 50, 20) vg.fill_color(1, 1, 1, 1) end

frame(disc)
expect("before init", { lit(), vg.text_bounds(5, 5, "text") }, { 0, 0, 0, 0, 0 })
vg.init(0)
vg.init(1)
frame(disc)
expect("the first init holds: no anti-aliasing", lit(), rig.count_pixels(255, 255, 255, 0))
expect("the disc's area", lit(), math.pi * 400, 12)
vg.terminate()
vg.init(1)

-- Shapes and transforms
frame(function()
  disc()
  vg.save()
  vg.translate(100, 150)
  vg.rotate(math.pi / 2)
  vg.begin_path()
  vg.ellipse(10, 0, 30, 5)
  vg.fill_color(1, 0, 0, 1)
  vg.restore()
  vg.begin_path()
  vg.rect(10.5, 10, 10, 10)
  vg.fill_color(1, 1, 1, 1)
end)
expect_at("the centre comes first", 115, 50, WHITE)
expect_at("turned clockwise", 100, 185, RED)
expect_at("beside the ellipse", 110, 160, BLACK)
expect_at("half a pixel", 10, 15, { 128, 128, 128 })

-- Gradients from red to green, which follow the transform
for _, case in ipairs {
  { "linear", { 10, 0, 50, 0 }, red = { 5, 0 }, half = { 30, 9 }, green = { 55, 0 } },
  { "radial", { 0, 0, 30, 70 }, red = { 20, 20 }, half = { 30, 40 }, green = { 55, 55 } },
  { "box", { 0, 0, 60, 80, 20, 10 }, red = { 30, 6 }, half = { 60, 40 }, green = { 1, 1 } },
} do
  frame(function()
    vg.rect(0, 0, SIDE, SIDE)
    vg.translate(20.5, 20.5)
    local arguments = table.move({ 1, 0, 0, 1, 0, 1, 0, 1 }, 1, 8, #case[2] + 1, case[2])
    vg["fill_paint_" .. case[1] .. "_gradient"](table.unpack(arguments))
  end)
  for name, color in pairs { red = RED, half = { 128, 128, 0 }, green = GREEN } do
    expect_at(case[1] .. " " .. name, 20 + case[name][1], 20 + case[name][2], color)
  end
end

-- Text. Hack advances 1233 of its 2048 units for each character.
-- Loading gives a script nothing: a font that cannot be used is named in the log.
local hack = rig.build_path "bin/data/fonts/Hack-Regular.ttf"
expect("loaded, refused, missing", {
  select("#", vg.load_font("mono", hack)),
  select("#", vg.load_font("mono", write_file("cut.ttf", read_file(hack):sub(1, 999)))),
  select("#", vg.load_font("mono", "missing.ttf")),
}, { 0, 0, 0 })
expect_log("cut.ttf: it is no font", 1)
expect_log("unable to load a TrueType font from file (missing.ttf)", 1)
for _, case in ipairs { { LEFT + TOP, 0, 0 }, { CENTRE + MIDDLE, 0.5, 0.5 }, { RIGHT + BOTTOM, 1, 1 } } do
  local left, top, right, bottom
  frame(function()
    vg.font_params(30, "mono", 0)
    vg.text_params(case[1], 2, 1)
    left, top, right, bottom = vg.text_bounds(100, 100, "Hég")
    vg.text(100, 100, "Hég")
  end)
  expect("width", right - left, 3 * 30 * 1233 / 2048 + 2 * 2, 0.01)
  expect("anchor", { left + (right - left) * case[2], top + (bottom - top) * case[3] }, { 100, 100 }, 0.01)
  expect_true("the text is drawn", lit() > 300, lit())
  vg.begin_frame(SIDE, SIDE, 1)
  vg.rect(left - 1, top - 1, right - left + 2, bottom - top + 2)
  vg.fill_color(0, 0, 0, 1)
  vg.end_frame()
  expect("pixels outside the bounds", lit(), 0)
end
frame(function() vg.text_draw(100, "not loaded", 0, 1, 0, 0, 1, 50, 150, "I") end)
expect_at("the built-in face stands on the baseline", 63, 149, RED)
expect_at("and not below it", 63, 150, BLACK)
local sharp = lit()
frame(function() vg.font_params(100, "sans", 8) vg.text(50, 150, "I") end)
expect_true("blur spreads the text", lit() > 2 * sharp and rig.count_pixels(255, 255, 255) == 0)

-- Widgets
frame(function()
  vg.window_draw("Title", 20, 20, 160, 80)
  vg.window_draw_v2("Title", 20, 120, 160, 70, 0, 1, 0, 1)
  vg.slider_draw(0.25, 40, 160, 120, 20, 1, 0, 0, 1)
end)
expect_at("the default background", 100, 80, { 21, 23, 26 })
expect_at("a given one", 100, 182, GREEN)
expect_at("the knob", 70, 170, RED)
for ticked = 0, 1 do
  frame(function() vg.check_box_draw(10, 10, 100, 30, ticked, "Label", 1, 0, 0, 1, 0, 1, 0, 1) end)
  expect("label and mark", { rig.count_pixels(255, 0, 0, 60) > 0, rig.count_pixels(0, 255, 0, 60) > 0 },
    { true, ticked == 1 })
end

-- A render target, which has no stencil buffer, at twice the frame's size
local target = tv_render_target.create(64, 64)
tv_render_target.bind(target)
tv_renderer.set_viewport(0, 0, 64, 64)
tv_renderer.clear_color_buffer(0, 0, 0, 1)
vg.begin_frame(32, 32, 2)
vg.rect(2.25, 2, 28, 28)
vg.circle(16, 16, 6)
vg.path_winding(HOLE)
vg.fill_color(1, 0, 0, 1)
vg.end_frame()
expect_pixel("solid", 10, 32, RED)
expect_pixel("the hole", 32, 32, BLACK)
expect_pixel("the edge", 4, 32, { 128, 0, 0 })
tv_render_target.unbind(target)
tv_renderer.set_viewport(0, 0, SIDE, SIDE)

-- The render states neither disturb the drawing nor change
local gl_state = dofile(rig.source_path "tests/engine/lua/ui/gl_state.lua")
local green = tv_gpu_program.create(shaders.vertex, shaders.pixel "vec4(0, 1, 0, 1)")
tv_gpu_program.bind(green)
tv_renderer.back_face_culling(1)
tv_renderer.set_depth_test_state(1)
tv_renderer.wireframe()
local before = gl_state()
frame(disc)
expect("the disc among other states", rig.count_pixels(255, 255, 255, 127), math.pi * 400, 12)
expect("GL state", gl_state(), before)
tv_renderer.solid()
tv_renderer.draw_triangles(3, 0)
expect_at("the bound program draws on", 100, 50, GREEN)

-- Slips
frame(function()
  vg.restore()
  vg.text(10, 50)
  vg.text_draw(30, nil, 0, 1, 1, 1, 1, 10, 50, "no face")
  vg.button_draw(0, nil, 10, 10, 100, 30, 1, 1, 1, 1)
  vg.window_draw(nil, 10, 10, 100, 100)
  vg.end_frame()
  disc()
end)
expect("missing texts, and drawing outside a frame", lit(), 0)

local names = {}
for name in pairs(vg) do
  if name ~= "terminate" and name ~= "load_font" then names[#names + 1] = name end
end
table.sort(names)
local values = { 0, 1, 2, -1, 40, 150, 0.001, -70.5, 1e9, -3e38, math.huge, 0 / 0, 0x7fffffff, "", "\xff\xc3 text" }
math.randomseed(1)
for _ = 1, 60 do
  frame(function()
    for _ = 1, 40 do
      local arguments = {}
      for i = 1, 14 do arguments[i] = values[math.random(#values)] end
      vg[names[math.random(#names)]](table.unpack(arguments))
    end
  end)
end
frame(disc)
expect_at("drawing works after nonsense", 100, 50, WHITE)
