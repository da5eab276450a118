local angle = 0.2 * tv_utils.get_elapsed_time() + 0.4
local width, height = tv_window.getsize(0)
local distance = 2.45 * radius

tv_camera.update_persp(camera, 30, width / height, 0.1 * radius, 10 * radius)
tv_camera.set_viewport(camera, 0, 0, width, height)
tv_camera.set_position(camera, center_x + distance * math.sin(angle), center_y + 0.3 * distance,
  center_z + distance * math.cos(angle))
tv_camera.set_lookat(camera, center_x, center_y - 0.1 * radius, center_z)
tv_camera.bind(camera)

tv_renderer.clear_color_depth_buffers(0.98, 0.87, 0.76, 1, 1)
tv_object.render(model)
