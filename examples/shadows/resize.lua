-- Runs whenever the window has a new size.
local width, height = tv_window.getsize(0)
tv_camera.update_persp(camera, 38, width / height, 1, 200)
tv_camera.set_viewport(camera, 0, 0, width, height)
tv_render_target.resize(scene_target, width, height)
