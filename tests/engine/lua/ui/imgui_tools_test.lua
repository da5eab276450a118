-- window: width="400" height="400"
-- The editors, gizmos, node graph and small widgets, as far as scripts see more than the core library does.
local ui = tv_imgui
local user = dofile(rig.source_path("tests/support/script_rig/ui_user.lua"))

do -- The code editor.
  local editor = ui.color_text_editor_create()
  ui.color_text_editor_set_text(editor, "a\nlonger")
  ui.color_text_editor_palette_set_color(editor, "Background", 0, 0.2, 1, 1)
  user.show(function() ui.color_text_editor_render(editor, "code", 0, 0, 0) end)
  user.click({300, 300})
  expect("line, then column", {ui.color_text_editor_get_cursor_position(editor)}, {1, 6})
  expect_pixel("its background", 300, 100, {0, 51, 255})
  expect("an unknown colour", {ui.color_text_editor_palette_get_color(editor, "Sky")}, {0, 0, 0, 0})
  ui.color_text_editor_kill(editor)
  expect("a killed editor", ui.color_text_editor_get_text(editor), nil)
end

do -- The memory editor grows, and stays inside the script's buffers.
  local editor, buffer = ui.memory_editor_create(-5), tv_utils.buffer_create(4)
  local function contents()
    ui.memory_editor_write_data_to_file(editor, write_file("out", ""))
    return read_file(rig.scratch .. "out")
  end
  expect("a negative size", contents(), "")
  ui.memory_editor_read_data_from_file(editor, write_file("in", "abc\0ef"))
  ui.memory_editor_set_value_1u8(editor, 0, 256 + 65)
  ui.memory_editor_set_value_1u8(editor, 6, 66)
  ui.memory_editor_resize(editor, 6)
  for _, size in ipairs {5, -1} do
    ui.memory_editor_read_data_from_buffer(editor, buffer, size)
    ui.memory_editor_write_data_to_buffer(editor, buffer, size)
  end
  expect("too many bytes copy none", {contents(), (tv_utils.buffer_read_byte(buffer, 0))}, {"Abc\0ef", 0})
  ui.memory_editor_write_data_to_buffer(editor, buffer, 1)
  ui.memory_editor_read_data_from_buffer(editor, buffer, 2)
  expect("a short copy keeps the rest", contents(), "A\0c\0ef")
  ui.memory_editor_set_data_from_texture(editor, tv_texture.create_2d_v2(4, 2, 3, 1))
  expect("a texture's pixels", #contents(), 32)
end

do -- In world mode a child stays put until it is dragged. A unit is 50 pixels.
  local camera, parent, child = tv_camera.create_persp(90, 1, 0.1, 100), tv_object.create(), tv_object.create()
  tv_camera.set_position(camera, 0, 0, 4)
  tv_camera.set_lookat(camera, 0, 0, 0)
  tv_node.add_child(parent, child)
  ui.gizmo_recompose_matrix_from_components(child, 1, 2, 3, 10, 20, 30, 2, 3, 4)
  expect("components", {ui.gizmo_decompose_matrix_to_components(child)}, {1, 2, 3, 10, 20, 30, 2, 3, 4}, 1e-3)
  tv_object.set_position(child, 0.5, 0, 0)
  ui.gizmo_recompose_matrix_from_components(parent, -1, 0, 0, 0, 0, 0, 2, 2, 2)
  user.show(function() ui.gizmo_manipulate(camera, child, "translate", "world") end)
  user.drag({260, 200}, {310, 200})
  expect("dragged by a unit of the world", {tv_object.get_position(child)}, {1, 0, 0}, 1e-3)
  ui.gizmo_recompose_matrix_from_components(child, 1, 0, 0, 0, 0, 0, 1, 1, 1)
  tv_object.set_absolute_transform_update_mode(child, 1) -- Local times parents: the parent's scale does not move it.
  user.drag({260, 200}, {310, 200})
  expect("dragged in the other update mode", {tv_object.get_position(child)}, {2, 0, 0}, 1e-3)
  expect("no camera", ui.gizmo_manipulate(parent, child, "translate", "world"), 0)
  expect("a half turn as a matrix", {ui.imguizmoquat_gizmo3d_v3("ball", -1, 0, 0, 0, 1, 0)},
         {-1, 0, 0, 0, 0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})
end

do -- The node editor.
  expect("nothing was read", ui.imnodes_get_selected_node(0), -1)
  ui.imnodes_set_node_grid_space_pos(42, 100, 100)
  user.show(function()
    ui.imnodes_begin_node_editor()
    ui.imnodes_push_color_style(0, 1, 0.5, 0, 1)
    ui.imnodes_begin_node(42)
    ui.dummy(50, 50)
    ui.imnodes_end_node()
    ui.imnodes_pop_color_style()
    ui.imnodes_end_node_editor()
  end)
  expect_pixel("a pushed colour", 140, 260, {255, 127, 0}, 0)
  expect("nothing hovered", {ui.imnodes_is_node_hovered()}, {0, -1})
  user.click({140, 140})
  expect("hovered", {ui.imnodes_is_node_hovered()}, {1, 42})
  ui.imnodes_read_selected_nodes()
  expect("the selection", {ui.imnodes_get_selected_node(-1), ui.imnodes_get_selected_node(0), ui.imnodes_get_selected_node(1)}, {-1, 42, -1})
end

do -- The knob and the toggle.
  local value, changed, changes, state, at = 5, 0, 0, 1, {}
  user.show(function()
    value, changed = ui.knob("##gain", value, 0, 10, 0.1, "%s%n", -1, 60, 0, 0); at.knob = user.in_item(0.5, 0.3)
    state = ui.toggle("on", state, 0, 0, 1, 0.1, 1, 1); at.toggle = user.in_item()
    changes = changes + changed
  end)
  user.drag(at.knob, {at.knob[1], at.knob[2] - 20})
  user.click(at.toggle)
  expect("turned and switched", {value, changes, state}, {7, 1, 0})
  user.drag(at.knob, {at.knob[1], 399})
  expect("turned to its stop", value, 0)
end

do -- Counts of spinners.
  local function ink(dots)
    user.show(function() ui.imspinner_spinner_inc_dots("dots", 40, 5, 0, 1, 0, 1, 0, dots) end)
    return rig.count_pixels(0, 255, 0, 128)
  end
  expect("no dots", {ink(0), ink(-1), ink(0.7)}, {0, 0, 0})
  expect("a count cut to a whole number", ink(3.7), ink(3))
  expect_true("a huge count is cut", ink(1 << 40) == ink(64) and ink(64) > ink(8))
end
