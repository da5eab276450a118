local time = tv_utils.get_elapsed_time()
tv_object.set_euler_angles(ring, 50 + 25 * time, 0, 30 + 15 * time)
tv_camera.set_position(camera, 16 * math.sin(0.1 * time), 8, 16 * math.cos(0.1 * time))
tv_camera.set_lookat(camera, 0, 1.2, 0)
tv_renderer.set_depth_test_state(1)

-- 1. How far the sun sees in each direction.
tv_render_target.bind(shadow_map)
tv_camera.bind(sun)
tv_renderer.clear_depth_buffer(1)
tv_gpu_program.bind(depth_program)
for _, thing in ipairs(things) do tv_object.render(thing.mesh) end
tv_render_target.unbind(shadow_map)

-- 2. The scene. Whatever lies farther from the sun than the shadow map says is in shadow.
tv_render_target.bind(scene_target)
tv_camera.bind(camera)
tv_renderer.clear_color_depth_buffers(0.004, 0.006, 0.02, 1, 1)
tv_gpu_program.bind(lighting_program)
tv_gpu_program.uniform_camera_matrices(lighting_program, sun, "sun_view", "sun_projection")
tv_gpu_program.uniform3f(lighting_program, "sun_position", tv_camera.get_position(sun))
tv_texture.rt_depth_bind(shadow_map, 0)
for _, thing in ipairs(things) do
  tv_gpu_program.uniform4f(lighting_program, "surface", table.unpack(thing.color))
  tv_object.render(thing.mesh)
end
tv_render_target.unbind(scene_target)

-- 3. Into the window, through the post effect.
tv_renderer.set_viewport(0, 0, tv_window.getsize(0))
tv_renderer.set_depth_test_state(0)
tv_gpu_program.bind(glow_program)
tv_texture.rt_color_bind(scene_target, 0)
tv_object.render(window_quad)
tv_texture.reset_texture_unit(0)
