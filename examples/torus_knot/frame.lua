local width, height = tv_window.getsize(0)
local time = tv_utils.get_elapsed_time()

-- The mouse turns the knot and moves the camera.
local LEFT_BUTTON = 1
local x, y = tv_input.mouse_get_position()
if tv_input.mouse_get_button_state(LEFT_BUTTON) == 1 and view.x then
  view.yaw = view.yaw + (x - view.x) / 2
  view.pitch = view.pitch + (y - view.y) / 2
end
view.x, view.y = x, y
view.distance = math.max(4, math.min(20, view.distance - tv_input.mouse_get_wheel_delta() / 2))

tv_camera.update_persp(camera, 40, width / height, 0.1, 100)
tv_camera.set_viewport(camera, 0, 0, width, height)
tv_camera.set_position(camera, 0, 0, view.distance)
tv_camera.set_lookat(camera, 0, 0, 0)
tv_camera.bind(camera)
tv_renderer.clear_color_depth_buffers(0, 0, 0, 1, 1)

tv_renderer.set_depth_test_state(0)
tv_gpu_program.bind(backdrop_program)
tv_object.render(backdrop)

tv_renderer.set_depth_test_state(1)
tv_gpu_program.bind(knot_program)
tv_gpu_program.uniform1i(knot_program, "pattern", 0)
tv_texture.bind(pattern, 0)
tv_object.set_euler_angles(knot, view.pitch + 20 * math.sin(time / 2), view.yaw + 20 * time, 0)
tv_object.render(knot)
