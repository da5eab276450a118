VERTEX_STAGE = 1

local program = tv_gpu_program.vk_create_from_spirv_module_zip("::zip::", "ring",
  "spirv/ring.vert.spv", "main", "spirv/ring.frag.spv", "main")

-- A descriptor set says what the shaders see. Here that is a buffer with the camera's two matrices at binding 0,
-- and 80 bytes of push constants, which can change from draw to draw: a transform and a colour.
camera_buffer = tv_gpu_buffer.create("UNIFORM", "GL_DYNAMIC_DRAW", 128, "")
set = tv_vk.descriptorset_create()
tv_vk.descriptorset_add_resource_gpu_buffer(set, camera_buffer, 0, VERTEX_STAGE)
tv_vk.descriptorset_add_push_constant_range(set, 80, 0, VERTEX_STAGE)
tv_vk.descriptorset_build(set)
tv_vk.descriptorset_update(set)

-- A pipeline holds the program and all the states that OpenGL would set one by one.
pipeline = tv_vk.pipeline_create("ring", program, "")
tv_vk.pipeline_set_attrib_4i(pipeline, "DEPTH_TEST", 1)
tv_vk.pipeline_build(pipeline, set)

-- Rings from gold in the middle to steel blue outside, around a ball.
local RINGS = 7
parts = { { mesh = tv_mesh.create_sphere(0.55, 48, 48), color = { 1, 0.25, 0.1 } } }
for i = 1, RINGS do
  local t = (i - 1) / (RINGS - 1)
  parts[i + 1] = {
    mesh = tv_mesh.create_torus(0.55 + 0.3 * i, 0.11, 96),
    color = { 1 - 0.75 * t, 0.65 - 0.15 * t, 0.2 + 0.7 * t },
  }
end

camera = tv_camera.create_perspective_vk(40, 1, 0.1, 100)
tv_camera.set_position(camera, 0, 0, 9)
tv_camera.set_lookat(camera, 0, 0, 0)
