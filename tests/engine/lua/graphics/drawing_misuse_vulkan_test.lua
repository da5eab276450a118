-- window: renderer_type="Vulkan2" width="250" height="100"
-- As drawing_misuse_test.lua, under the Vulkan renderer, where the explicit-API entries reach real objects. A
-- pipeline made before must still draw after.
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local misuse = dofile(rig.source_path "tests/engine/lua/graphics/misuse.lua")
local vk, r, rt, b, p = tv_vk, tv_renderer, tv_render_target, tv_gpu_buffer, tv_gpu_program
local RED = { 255, 0, 0 }

local pipeline, set = shaders.vk_fill "vec4(1, 0, 0, 1)"

local killed = rt.create(8, 8)
rt.kill(killed)
local texture, mesh = tv_texture.create_2d(4, 4, 3), tv_mesh.create_quad(1, 1)
-- The unknown id is above the largest image side, since creators read it as a size.
local ids = { 0, -1, 99999, killed, texture, mesh, tv_camera.create_persp(60, 1, 1, 10), tv_node.getptr(mesh) }
misuse.call_everything({ r, rt, b, p }, ids, function(library, name, number)
  local sized = name:find("draw") or name:find("create") or name:find("alloc")
  return sized and (number >= 1 << 20 or library == b and number < 0)
end)
next_frame()

vk.clear_color_depth_buffers(0, 0, 1, 1, 1)
vk.frame_command_buffer_begin()
vk.set_viewport_scissor(0, 0, 250, 100)
vk.descriptorset_bind(set)
vk.pipeline_bind(pipeline)
r.draw_triangles(3, 0)
vk.frame_command_buffer_end()
next_frame()
expect_pixel("the pipeline still draws", 200, 50, RED)
