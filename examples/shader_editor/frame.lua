local ui = tv_imgui
local ALWAYS, ONCE = 1, 2 -- When a window's place and size apply.
local ANIMATED, ROUND = 1, 1
local width, height = tv_window.getsize(0)
local now = tv_utils.get_elapsed_time()

local function draw_scene()
  tv_camera.update_persp(camera, 40, width / height, 0.1, 100)
  tv_camera.set_viewport(camera, 0, 0, width, height)
  tv_camera.bind(camera)
  tv_renderer.clear_color_depth_buffers(0, 0, 0, 1, 1)

  tv_renderer.set_depth_test_state(0)
  tv_gpu_program.bind(backdrop_program)
  graph.set_uniforms(backdrop_program)
  tv_object.render(backdrop)

  tv_renderer.set_depth_test_state(1)
  tv_gpu_program.bind(ring_program)
  tv_object.render(ring)
end

local function show_editor()
  ui.color_text_editor_render(editor, "source", 0, -ui.get_text_line_height_with_spacing(), 0)
  if ui.color_text_editor_is_text_changed(editor) == 1 then compile_at = now + 0.4 end

  local line, column = ui.color_text_editor_get_cursor_position(editor)
  ui.text(("%d:%d"):format(line + 1, column + 1))
  ui.same_line(70, -1)
  if compiles then
    ui.text_rgba("compiled", 0.5, 0.9, 0.5, 1)
  else
    local log = tv_gpu_program.get_shader_info_log(backdrop_program, "pixel")
    ui.text_rgba(log:match("[^\n]*"), 1, 0.45, 0.4, 1)
  end
end

local function show_gizmo_choices()
  for _, name in ipairs {"translate", "rotate", "scale"} do
    if ui.radio_button(name, name == operation and 1 or 0) == 1 then operation = name end
  end
  in_world = ui.toggle("world axes", in_world, 0, 0, ANIMATED, 0.15, ROUND, ROUND)
  ui.imguizmoquat_gizmo3d_v1("##orientation", 110, 0, ring)
end

-- A text with a mistake leaves the last good one running.
if compile_at and now > compile_at then
  compile_at = nil
  compiles = tv_gpu_program.update_shader_from_memory(backdrop_program, ui.color_text_editor_get_text(editor), "pixel") == 1
end

draw_scene()

local mouse_x, mouse_y = tv_input.mouse_get_position()
local left, right = tv_input.mouse_get_button_state(1), tv_input.mouse_get_button_state(2)
ui.frame_begin_v2(width, height, mouse_x, mouse_y, left, right, tv_input.mouse_get_wheel_delta(), tv_utils.get_time_step())
tv_input.mouse_reset_wheel_delta()

if ui.window_begin("backdrop.frag", 460, 380, 16, 16, 0, ONCE, ONCE) == 1 then show_editor() end
ui.window_end()
if ui.window_begin("Inputs", 460, 292, 16, 412, 0, ONCE, ONCE) == 1 then graph.show() end
ui.window_end()
if ui.window_begin("Ring", 134, 240, width - 150, 16, 0, ALWAYS, ONCE) == 1 then show_gizmo_choices() end
ui.window_end()

ui.gizmo_begin_frame()
ui.gizmo_set_rect(0, 0, width, height)
ui.gizmo_manipulate(camera, ring, operation, in_world == 1 and "world" or "local")

ui.frame_end()
