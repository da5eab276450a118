local width, height = tv_window.getsize(0)
local time = tv_utils.get_elapsed_time()

-- Earlier frames may still be reading the camera's buffer, so wait for them before it changes.
if width / height ~= aspect then
  aspect = width / height
  tv_camera.update_perspective_vk(camera, 40, aspect, 0.1, 100)
  tv_vk.wait_for_gpu()
  tv_gpu_buffer.map(camera_buffer)
  tv_gpu_buffer.set_matrix4x4(camera_buffer, 0, camera, "camera_view")
  tv_gpu_buffer.set_matrix4x4(camera_buffer, 64, camera, "camera_projection")
  tv_gpu_buffer.unmap(camera_buffer)
end

-- The frame's render pass clears when it begins, and the draws are recorded until it ends.
tv_vk.clear_color_depth_buffers(0.04, 0.045, 0.07, 1, 1)
tv_vk.frame_command_buffer_begin()
tv_vk.set_viewport_scissor(0, 0, width, height)
tv_vk.descriptorset_bind(set)
tv_vk.pipeline_bind(pipeline)

for i, part in ipairs(parts) do
  local r, g, b = table.unpack(part.color)
  tv_object.set_euler_angles(part.mesh, 25 * time + 14 * i, 40 * math.sin(0.5 * time + 0.6 * i), 10 * time + 9 * i)
  tv_vk.descriptorset_push_constant_object_matrix(set, part.mesh, 0, VERTEX_STAGE)
  tv_vk.descriptorset_push_constant_4f(set, r, g, b, 1, 64, VERTEX_STAGE)
  tv_object.render(part.mesh)
end

tv_vk.frame_command_buffer_end()
