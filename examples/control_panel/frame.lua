local ui = tv_imgui
local ALWAYS, ONCE = 1, 2 -- When a place, a size or a range applies.
local X_AXIS, Y_AXIS = 0, 3
local ALL, OLDEST, NO_FLAGS = -1, -1, -1
local LINEAR = 1 -- A slider with a power of 0 is logarithmic.

local function advance(s)
  s.speed = s.speed - (s.stiffness * s.position + s.damping * s.speed) * STEP
  s.position = s.position + s.speed * STEP
  s.time = s.time + STEP
  ui.implot_add_data(positions, s.time, s.position)
  ui.implot_add_data(energies, s.time, s.position ^ 2 + s.speed ^ 2 / s.stiffness)
  ui.implot_add_data(orbit, s.position, s.speed / math.sqrt(s.stiffness))
end

local function show_controls()
  spring.stiffness = ui.slider_1f("stiffness", spring.stiffness, 1, 200, LINEAR)
  spring.damping = ui.slider_1f("damping", spring.damping, 0, 3, LINEAR)
  -- Answers are 1 and 0, and both are true to Lua: compare them.
  if ui.button("Kick", 80, 0) == 1 then spring.speed = spring.speed + math.sqrt(spring.stiffness) end
  ui.same_line(0, -1)
  paused = ui.checkbox("paused", paused)
  ui.separator()

  local chosen = ui.combo_box_draw(style_box, style)
  if chosen ~= style then
    style = chosen
    ui.set_style_colors("dark") -- A preset leaves alone what it does not name.
    ui.set_style_colors(styles[style + 1])
  end
  background = {ui.color_edit_rgba("backdrop", background[1], background[2], background[3], 1)}
  ui.text_wrapped("In a plot, drag to pan, turn the wheel to zoom and double click to fit. Click the legend to hide a curve.")
end

local function show_plots()
  if ui.implot_begin_plot_v2("History", -1, 260, 0) == 1 then
    ui.implot_setup_axis("seconds", X_AXIS, 0)
    ui.implot_setup_axis_limits(0, spring.time - 10, spring.time, paused == 1 and ONCE or ALWAYS)
    ui.implot_setup_axis_limits(1, -1.5, 1.5, ONCE)
    ui.implot_spec_fill_params(0, 0, 0, -1, 0.35) -- An alpha of -1 takes the colour from the colour map.
    ui.implot_draw_plotshaded(energies, "energy", ALL, OLDEST, NO_FLAGS)
    ui.implot_draw_plotline(positions, "position", ALL, OLDEST, NO_FLAGS)
    ui.implot_end_plot()
  end
  ui.implot_set_next_plot_limits(-1.5, 1.5, -1.5, 1.5, ONCE)
  if ui.implot_begin_plot_v2("Phase", -1, -1, 0) == 1 then
    ui.implot_setup_axis("position", X_AXIS, 0)
    ui.implot_setup_axis("speed", Y_AXIS, 0)
    ui.implot_draw_plotline(orbit, "##orbit", ALL, OLDEST, NO_FLAGS)
    ui.implot_end_plot()
  end
end

local dt = tv_utils.get_time_step()
if paused == 0 then
  spring.due = (spring.due or 0) + math.min(dt, 0.1)
  while spring.time < spring.due do advance(spring) end
end

tv_renderer.clear_color_depth_buffers(background[1], background[2], background[3], 1, 1)

local width, height = tv_window.getsize(0)
local mouse_x, mouse_y = tv_input.mouse_get_position()
local left, right = tv_input.mouse_get_button_state(1), tv_input.mouse_get_button_state(2)
ui.frame_begin_v2(width, height, mouse_x, mouse_y, left, right, tv_input.mouse_get_wheel_delta(), dt)

-- A window is ended whether or not its contents are visible.
if ui.window_begin("Spring", 300, 230, 20, 20, 0, ONCE, ONCE) == 1 then show_controls() end
ui.window_end()
if ui.window_begin("Plots", width - 360, height - 40, 340, 20, 0, ONCE, ALWAYS) == 1 then show_plots() end
ui.window_end()

ui.frame_end()
