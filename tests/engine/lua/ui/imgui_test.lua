-- window: width="300" height="300"
local ui = tv_imgui

expect("a window before init", {ui.window_begin_v3("early", 0, 0)}, {0, 1})
expect("a combo box before init", ui.combo_box_create("early"), 4294967295)
local user = dofile(rig.source_path("tests/support/script_rig/ui_user.lua"))

local function width_of(draw)
  local left, right, _
  user.show(function() draw(); left, _, right = ui.get_item_rect() end)
  return right - left
end
local GLYPH = 7
expect("a number as text", width_of(function() ui.text(3) end), #"3.000000" * GLYPH)
expect("nil as text", width_of(function() ui.text(nil) end), #"[nil]" * GLYPH)
expect("no format", width_of(function() ui.text_wrapped("%s%n") end), 4 * GLYPH)
expect("the end is no address", width_of(function() ui.text_unformatted_v2("whole", "x") end), 5 * GLYPH)

do -- Windows: the size comes before the position, and an untitled window is named by its place in the frame.
  local placed, position, size, untitled, moved, sized, frame = nil, nil, nil, nil, nil, nil, 0
  user.show(function()
    frame = frame + 1
    ui.window_begin("placed", 120, 80, 10, 20, 0, 0, 0)
    placed, position, size = {ui.get_window_pos_size()}, {ui.get_window_pos()}, {ui.get_window_size()}
    ui.window_end()
    ui.set_window_pos("window(3)", 30, 40, 0)
    untitled = {ui.window_begin_v3("", 0, 0)}
    moved = {ui.get_window_pos()}
    ui.window_end()
    ui.set_next_window_size(frame < 3 and 70 or 90, 50, "4") -- a condition that is no number means always
    ui.window_begin_v3("sized", 0, 0)
    sized = {ui.get_window_size()}
    ui.window_end()
  end)
  expect("position and size", {placed, position, size}, {{10, 20, 120, 80}, {10, 20}, {120, 80}})
  expect("an untitled window, whose close button was not clicked", {untitled, moved}, {{1, 1}, {30, 40}})
  expect("sized in every frame", sized, {90, 50})
end

do -- Widgets answer the mouse.
  local box = ui.combo_box_create("##fruit")
  for _, fruit in ipairs {"apple", "pear", "plum"} do ui.combo_box_add_item(box, fruit) end
  local clicks, unseen, checked, selected, at = 0, 0, 0, 0, {}
  local picture, pictures, child, bars = tv_texture.create_2d(2, 2, 3), 0, nil, nil
  user.show(function()
    clicks = clicks + ui.button("Go", 0, 0); at.button = user.in_item()
    pictures = pictures + ui.image_button(picture, 20, 20, 0); at.picture = user.in_item()
    unseen = unseen + ui.invisible_button("##unseen", 20, 20, 0); at.unseen = user.in_item()
    child = {ui.begin_child("child", 40, 20, false, 0), ui.begin_child_v2("child2", 40, 20, 0, 0)}
    ui.end_child(); ui.end_child()
    bars = {ui.tab_bar_begin("tabs")}
    if bars[1] == 1 then ui.tab_bar_end() end
    checked = ui.checkbox("Check", checked); at.check = user.in_item()
    selected = ui.combo_box_draw(box, selected); at.combo = user.in_item()
    at.values = {ui.slider_2f("Pair", 1, 2, 0, 9, 1)}
    at.color = {ui.color_edit_rgba("Colour", 0.25, 0.5, 0.75, 1)}
  end)
  for _, point in ipairs {at.button, at.picture, at.unseen, at.check, at.combo, {at.combo[1], at.combo[2] + 40}} do
    user.click(point)
  end
  expect("button, image button, invisible button, check box and combo box", {clicks, pictures, unseen, checked, selected},
         {1, 1, 1, 1, 1})
  expect("children, which answer whether they are shown", child, {1, 1})
  expect("a tab bar, which answers whether it is shown", bars, {1})
  expect("roundings by name", {ui.set_rounding("tab", 4), ui.set_rounding("Window", 4)}, {1, 0})
  expect("untouched values", {at.values, at.color}, {{1, 2}, {0.25, 0.5, 0.75, 1}})
end

do -- A full text field keeps its last character, and a password shows none.
  local text, at = "abc", nil
  user.show(function() text = ui.input_text("##name", 4, text, 0); at = user.in_item() end)
  user.click(at)
  user.type("de")
  expect("typed up to the limit", text, "abcd")
  expect("a negative length", {ui.input_text("##late", -1, "kept", 0)}, {"kept", 0})

  local function ink(secret, flags)
    user.show(function() ui.input_text("##secret", 0, secret, flags) end)
    return rig.count_pixels(255, 255, 255, 60)
  end
  expect_true("plain texts differ", ink("WWWW", 0) ~= ink("....", 0))
  expect("passwords look alike", ink("WWWW", 1024), ink("....", 1024))
end

do -- Drawing: colours run to 255 and do not spill into their neighbours.
  user.show(function() ui.add_rect_to_drawlist(10, 10, 50, 50, 999, 0, 0, 255, 0, 1, 1) end)
  expect_pixel("a filled rectangle", 30, 270, {255, 0, 0})
  local G = {0, 128, 0, 255} -- Half green, which a scale of 0 to 1 would make full.
  local shapes = {
    bezier_curve = {10, 30, 20, 20, 40, 40, 50, 30, G[1], G[2], G[3], G[4], 8, 0},
    circle = {30, 30, 15, G[1], G[2], G[3], G[4], 1, 0, 1},
    line = {10, 30, 50, 30, G[1], G[2], G[3], G[4], 8},
    quad = {10, 10, 50, 10, 50, 50, 10, 50, G[1], G[2], G[3], G[4], 1, 1},
    rect = {10, 10, 50, 50, G[1], G[2], G[3], G[4], 4, 1, 1},
    rect_filled_multicolor = {10, 10, 50, 50, 0, 128, 0, 255, 0, 128, 0, 255, 0, 128, 0, 255, 0, 128, 0, 255},
    triangle = {10, 50, 50, 50, 30, 10, G[1], G[2], G[3], G[4], 1, 1},
    text = {40, 10, 10, "WW", G[1], G[2], G[3], G[4], 0},
  }
  for name, arguments in pairs(shapes) do
    user.show(function() ui["add_" .. name .. "_to_drawlist"](table.unpack(arguments)) end)
    local least = name == "text" and 20 or 100 -- Glyphs are mostly edges.
    expect_true(name .. " in 0 to 255", rig.count_pixels(0, 128, 0, 4) > least, rig.count_pixels(0, 128, 0, 4))
  end
  user.show(function() ui.text("underlined"); ui.underline(0, 0.5, 0, 1) end)
  expect_true("an underline in 0 to 1", rig.count_pixels(0, 128, 0, 4) >= #"underlined" * 7)
end

do -- A full ring is drawn from its oldest point, so nothing strokes back across the plot.
  local ring = ui.implot_create_dataplot(3)
  for _, point in ipairs {{9, 9}, {0, 1}, {0.5, 0}, {1, 1}} do ui.implot_add_data(ring, table.unpack(point)) end
  expect("size and offset", {ui.implot_get_data_size_and_offset(ring)}, {3, 1})
  ui.implot_spec_fill_params(0, 1, 0, 1, 1)
  user.show(function()
    ui.implot_set_next_plot_limits(0, 1, 0, 1, 1)
    if ui.implot_begin_plot_v2("##ring", -1, -1, 0) == 1 then
      ui.implot_draw_plotshaded(ring, "", -1, -1, -1)
      ui.implot_end_plot()
    end
  end)
  expect_pixel("under the right flank", 260, 80, {0, 255, 0})
  expect_true("the valley is empty", select(2, rig.pixel(165, 200)) < 200)
end

do -- A script that fails inside a window.
  rig.clear_log()
  for _ = 1, 2 do
    next_frame()
    pcall(function()
      ui.frame_begin(300, 300, 0, 0, 0, 0, 0)
      ui.window_begin("broken", 100, 100, 0, 0, 0, 0, 0)
      ui.tree_node_ex("open", 32)
      error("slip")
    end)
  end
  user.show(function() ui.add_rect_to_drawlist(10, 10, 50, 50, 0, 0, 255, 255, 0, 1, 1) end)
  expect_log("the frame was never ended", 1)
  expect_pixel("the next frame draws", 30, 270, {0, 0, 255})
end

do -- The entries that are kept only for old scripts warn at every call and draw nothing.
  local CLIPPER = "tv_imgui.%s() is deprecated and empty. Use tv_imgui.list_clipper_begin(), " ..
    "tv_imgui.list_clipper_step() and tv_imgui.list_clipper_end()."
  for _, case in ipairs {
    { "tab_bar_add", { 0 }, "tv_imgui.tab_bar_add() is DEPRECATED and disabled - use tv_imgui.tab_item_begin() and " ..
      "tv_imgui.tab_item_end()." },
    { "list_clipping_begin", { 0, 0 }, CLIPPER:format "list_clipping_begin" },
    { "list_clipping_end", {}, CLIPPER:format "list_clipping_end" },
    { "implot_set_built_in_colormap", {}, "tv_imgui.implot_set_built_in_colormap() is deprecated and empty. Try " ..
      "tv_imgui.implot_push_colormap() and tv_imgui.implot_pop_colormap()." },
    { "implot_set_colormap", {}, "tv_imgui.implot_set_colormap() is deprecated and empty." },
  } do
    rig.clear_log()
    local results
    user.show(function() results = { ui[case[1]](7, "x", 3) } end)
    expect(case[1], results, case[2])
    expect_log(case[3], 3)
  end
end

do -- Layout: which code lays out what, where shapes go, and what a text measures.
  local moves = {}
  user.show(function()
    for code = 1, 6 do
      ui.text "x"
      local x, y = ui.get_cursor_pos()
      ui.widget(code)
      local x2, y2 = ui.get_cursor_pos()
      moves[code] = { x2 - x, y2 - y }
    end
  end)
  expect("a separator and a spacing take room, a new line a line", { moves[1][2] > 0, moves[4][2] > 0,
    moves[5][2] > moves[4][2] }, { true, true, true })
  expect("the same line and a bullet stay on a line", { moves[2][2] < 0, moves[3][1] > 0, moves[3][2] }, { true, true, 0 })
  expect("an unknown code does nothing", moves[6], { 0, 0 })

  local size
  user.show(function() size = { ui.calc_text_size "ab##c" } end)
  expect("the text after ## counts", size[1], 5 * GLYPH)

  local function red_behind_the_window(...)
    local lists = { ... }
    user.show(function()
      for _, list in ipairs(lists) do ui.select_draw_list(list) end
      ui.add_rect_to_drawlist(10, 10, 50, 50, 255, 0, 0, 255, 0, 1, 1)
      ui.select_draw_list(0)
    end)
    return select(1, rig.pixel(30, 270)) < 100
  end
  expect("the background list, kept by a list that does not exist, and the window's own",
    { red_behind_the_window(1), red_behind_the_window(1, 3), red_behind_the_window(1, 0) }, { true, true, false })
end

do -- Style colours by code: set, read back, and pushed for a while.
  local TEXT, WINDOW = 0, 1
  local text, window = { ui.get_color(TEXT) }, { ui.get_color(WINDOW) }
  ui.set_color(WINDOW, 0, 0, 1, 1)
  expect("a colour that was set", { ui.get_color(WINDOW) }, { 0, 0, 1, 1 })
  user.show(function() end)
  expect_pixel("fills the window", 150, 150, { 0, 0, 255 })
  local pushed, popped
  user.show(function()
    ui.push_style_color(TEXT, 1, 0, 0, 1)
    pushed = { ui.get_color(TEXT) }
    ui.text(("M"):rep(30))
    ui.pop_style_color()
    popped = { ui.get_color(TEXT) }
  end)
  expect("a pushed colour, until it is popped", { pushed, popped }, { { 1, 0, 0, 1 }, text })
  expect_true("draws the text", rig.count_pixels(255, 0, 0, 60) > 20)
  ui.set_color(WINDOW, table.unpack(window))
end

do -- Data plots: a ring of points, and items of an early plot.
  local function filled(capacity)
    local data = ui.implot_create_dataplot(capacity)
    for i = 1, 5 do ui.implot_add_data(data, i, i) end
    return { ui.implot_get_data_size_and_offset(data) }
  end
  expect("points and ring offset", { filled(3), filled(0), filled(-1) }, { { 3, 2 }, { 5, 0 }, { 5, 0 } })

  local plot = ui.plot_create("early")
  expect("items", { ui.plot_add_item(plot, "a", 0), ui.plot_add_item(plot, "b", 0), ui.plot_add_item(-5, "c", 0) },
    { 0, 1, -1 })
  for i = 1, 4 do ui.plot_item_add_data(plot, 1, i, i) end
  expect("the points of an item", { ui.plot_item_get_data_size(plot, 0), ui.plot_item_get_data_size(plot, 1) }, { 0, 4 })

  local open = {}
  user.show(function() open = { ui.implot_show_demo_window(1), ui.implot3d_show_demo_window(0) } end)
  expect("a demo window stays open until the user closes it", open, { 1, 0 })
end

do -- Clip rectangles take whole numbers, and table cells their colour on a scale of 0 to 255.
  local function red_inside_clip(right)
    user.show(function()
      ui.push_clip_rect(0, 0, right, 300)
      ui.add_rect_to_drawlist(10, 10, 50, 50, 255, 0, 0, 255, 0, 1, 1)
      ui.pop_clip_rect()
    end)
    return rig.count_pixels(255, 0, 0)
  end
  expect("a whole coordinate clips, a fraction reads 0", { red_inside_clip(30.0), red_inside_clip(30.7) }, { 20 * 40, 0 })

  local function cell(...)
    local color = { ... }
    user.show(function()
      if ui.begin_table("##cells", 1, 0, 100, 100, 0) == 1 then
        ui.table_next_row(0, 60)
        ui.table_next_column()
        ui.table_set_bg_color(3, color[1], color[2], color[3], color[4], -1) -- the cell's own background
        ui.text " "
        ui.end_table()
      end
    end)
    return { rig.pixel(20, 270) }
  end
  expect("an opaque red cell", cell(255, 0, 0, 255), { 255, 0, 0, 255 }, 2)
  expect_true("one on a scale of 0 to 1 is almost black", cell(1, 0, 0, 1)[1] < 20)
end

do -- The UI puts back the state that it draws in, so that the scene's next draws are as the script set them up.
  local gl_state = dofile(rig.source_path "tests/engine/lua/ui/gl_state.lua")
  local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
  local ONE = 1
  tv_gpu_program.bind(tv_gpu_program.create(shaders.vertex, shaders.pixel "vec4(0, 1, 0, 1)"))
  tv_texture.bind(tv_texture.create_2d(2, 2, 3), 1)
  tv_renderer.set_blending_state(1)
  tv_renderer.set_blending_factors(ONE, ONE)
  tv_renderer.set_depth_test_state(0)
  tv_renderer.back_face_culling(1)
  tv_renderer.wireframe()
  tv_renderer.set_scissor_state(1)
  tv_renderer.set_scissor(5, 6, 290, 280)
  tv_renderer.set_viewport(3, 4, 200, 210)
  local before = gl_state()
  user.show(function() ui.text "over the scene" end)
  expect("GL state", gl_state(), before)
  -- Changed between two frames of the UI, which knows it without asking GL.
  local SOURCE_ALPHA, SUBTRACT = 2, 1
  tv_renderer.set_blending_factors(SOURCE_ALPHA, ONE)
  tv_renderer.set_blending_equation(SUBTRACT)
  tv_renderer.set_depth_test_state(1)
  tv_renderer.solid()
  tv_renderer.set_scissor(7, 8, 100, 110)
  before = gl_state()
  user.show(function() ui.text "over the scene" end)
  expect("GL state, changed since the last frame", gl_state(), before)
  tv_renderer.solid()
  tv_renderer.back_face_culling(0)
  tv_renderer.set_scissor_state(0)
  tv_renderer.set_blending_state(0)
  tv_renderer.set_blending_equation(0)
  tv_renderer.set_viewport(0, 0, 300, 300)
end
