local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local r = tv_renderer
local RED, PIXELS = { 255, 0, 0 }, 64 * 64

local program = tv_gpu_program.create(shaders.vertex, shaders.pixel("color", "uniform vec4 color;"))
tv_gpu_program.bind(program)
local function paint(...) tv_gpu_program.gpu_uniform4f(program, "color", ...) end
local function reds() return rig.count_pixels(255, 0, 0) end
local function reds_of(draw, ...)
  r.clear_color_depth_buffers(0, 0, 0, 1, 0.25)
  draw(...)
  return reds()
end
local function covered() return reds_of(r.draw_triangles, 3, 0) end

r.set_depth_test_state(0)

-- Clears, rectangles and masks
r.clear_color_buffer("0.5", nil, true)
expect_pixel("arguments that are no numbers", 5, 5, { 128, 0, 0 })
paint(1, 0, 0, 1)
r.set_viewport(8, 16, 4, 2)
expect("viewport", covered(), 8)
expect_pixel("viewport's corner", 8, 16, RED)
r.set_viewport(0, 0, 64, 64)
r.clear_color_buffer(0, 0, 0, 1)
r.set_scissor(1, 2, 3, 5)
r.set_scissor_state(1)
expect("scissor", covered(), 15)
r.set_scissor_state(0)
r.clear_color_buffer(0, 0, 0, 1)
r.set_color_mask(0, 1, 0, 1)
r.clear_color_buffer(1, 1, 1, 1)
r.set_color_mask(1, 1, 1, 1)
expect_pixel("colour mask", 5, 5, { 0, 255, 0 })

-- The triangles lie at depth 0.5, behind the 0.25 of the clear.
r.set_depth_test_state(1)
for func, pixels in pairs { [1] = 0, [3] = PIXELS, [7] = PIXELS, [99] = 0 } do
  r.set_depth_test_func(func)
  expect("depth function " .. func, covered(), pixels)
end
r.set_depth_range_f(0, 0.2)
expect("depth range", covered(), PIXELS)
r.set_depth_range_f(0, 1)
r.set_clip_control("ORIGIN_UPPER_LEFT", "DEPTH_MODE_ZERO_TO_ONE")
reds_of(r.draw_triangles, 3, 3)
expect_pixel("upper left origin, depth from 0", 2, 61, RED)
r.set_clip_control("origin_upper_left", "")
r.set_depth_test_state(0)

-- Draws take the count first.
local corner = reds_of(r.draw_triangles, 3, 3)
expect("corner triangle", corner, PIXELS / 8, 32)
expect_pixel("lower left origin", 2, 2, RED)
expect("draw_primitives", reds_of(r.draw_primitives, 0, 3, 0), PIXELS)
expect("draw_primitives_instancing", reds_of(r.draw_primitives_instancing, 0, 6, 0, 0), PIXELS)
expect("nothing", reds_of(r.draw_primitives_instancing, 0, 0, 3, 1), 0)

-- The rasterizer
r.rasterizer_set_cull_face(2)
r.rasterizer_set_cull_state(1)
expect("recorded culling", covered(), PIXELS)
r.rasterizer_apply_states()
expect("applied culling", covered(), 0)
r.back_face_culling(1)
expect("back faces culled", covered(), PIXELS)
r.ccw(0)
expect("clockwise front faces", covered(), 0)
r.front_face_culling(0)
r.wireframe()
expect_true("wireframe", reds_of(r.draw_triangles, 3, 3) < corner / 3)
r.solid()

-- Blending of (0.5, 0.5, 0.5, 0.25) over a red of 0.4
paint(0.5, 0.5, 0.5, 0.25)
for _, case in ipairs {
  { 1, 0.5 }, { "", 0.9 }, { "multiplicative", 0.2 }, { "additive", 0.9 }, { "alpha1", 0.525 }, { "alpha2 and more", 0.425 },
  { "unknown", 0.425 },
} do
  r.clear_color_buffer(0.4, 0, 0, 1)
  r.blending(case[1])
  r.draw_triangles(3, 0)
  r.blending_off()
  expect_pixel("blending " .. case[1], 5, 5, { case[2] * 255 })
end
r.clear_color_buffer(0.4, 0, 0, 1)
r.set_blending_state(1)
r.set_blending_color(0.2, 0, 0, 0)
r.set_blending_factors(10, 1)
r.set_blending_equation(2)
r.draw_triangles(3, 0)
r.blending_off()
expect_pixel("constant colour, subtracted", 5, 5, { 0.3 * 255 })

-- The pointer forms take the window's renderer, and nothing else in its place.
local renderer, program_ptr = tv_utils.renderer_getptr(), tv_node.getptr(program)
r.clear_color_buffer_ptr(renderer, 0, 1, 0, 1)
r.clear_color_buffer_ptr(program_ptr, 0, 0, 1, 1)
r.clear_color_buffer_ptr(tv_utils.render_window_getptr(), 0, 0, 1, 1)
r.set_viewport_ptr(nil, 0, 0, 1, 1)
expect_pixel("clear by pointer", 5, 5, { 0, 255, 0 })
tv_gpu_program.bind_ptr(renderer)
tv_gpu_program.bind_ptr(renderer, program_ptr)
tv_gpu_program.bind_ptr(renderer, renderer)
tv_gpu_program.uniform4f_ptr(renderer, program_ptr, "color", 1, 0, 0, 1)
expect("program and uniform by pointer", covered(), PIXELS)

-- Queries
local query = r.query_create()
r.query_start(query, "GL_PRIMITIVES_SUBMITTED_ARB")
r.draw_triangles(6, 0)
r.query_stop(query + 0.9, "GL_PRIMITIVES_SUBMITTED_ARB")
expect("primitives", { r.query_get(query), r.query_is_available(query) }, { 2, 1 })
r.query_kill(query)
local timer = r.gpu_timer_start()
r.draw_triangles(3, 0)
r.gpu_timer_stop(timer)
expect_true("timer", r.gpu_timer_read(timer) > 0)

-- Information
local GL_VIEWPORT, GL_MAX_VERTEX_ATTRIBS, GL_INVALID_VALUE = 0x0BA2, 0x8869, 0x0501
expect("identity", { r.get_type(), r.is_opengl_es(), r.get_vsync(), r.get_virtual_screen() }, { 1, 0, -1, 0 })
expect("version", r.get_api_version():sub(1, 3), r.get_api_version_major() .. "." .. r.get_api_version_minor())
expect("extensions", { r.check_opengl_extension(r.get_opengl_extension(0)), r.check_opengl_extension(42) }, { 1, 0 })
expect("past the extensions", { r.get_opengl_extension(r.get_num_opengl_extensions()), r.get_opengl_extension(-1) }, { "", "" })
expect("GLX extension", r.glx_get_client_extension(r.glx_get_client_num_extensions() - 1):sub(1, 4), "GLX_")
expect("capability", r.check_capability(r.get_capability_name(r.get_num_capabilities() - 1)), 1)
expect("vertex attributes", r.get_max_vertex_attribs(), r.gl_get_integerv_1i(GL_MAX_VERTEX_ATTRIBS))
expect("four integers", { r.gl_get_integerv_4i(GL_VIEWPORT) }, { 0, 0, 64, 64 })
-- GL's names, as the other calls take them; one that names nothing is refused with a line, not read as constant 0.
expect("a limit by its name", r.gl_get_integerv_1i("GL_MAX_TEXTURE_SIZE"), r.get_capability_4i("GL_MAX_TEXTURE_SIZE"))
expect("a state by its name", { r.gl_get_integerv_4i("GL_VIEWPORT") }, { 0, 0, 64, 64 })
expect("a number in a text", r.gl_get_integerv_1i(tostring(GL_MAX_VERTEX_ATTRIBS)), r.get_max_vertex_attribs())
expect("an indexed limit by its name", r.gl_get_integeri_1i("GL_MAX_COMPUTE_WORK_GROUP_SIZE", 0) >= 1024, true)
expect("a slip", { r.gl_get_integerv_1i("GL_MAX_TEXTUR_SIZE"), r.gl_get_integeri_1i("GL_VIEWPRT", 0) }, { 0, 0 })
expect_log('tv_renderer.gl_get_integerv_1i refused: "GL_MAX_TEXTUR_SIZE" is no name of a GL integer that it knows')
expect_log('tv_renderer.gl_get_integeri_1i refused: "GL_VIEWPRT" is no name')
local GL_PATCH_VERTICES = 0x8E72
r.tessellation_set_num_patch_vertices(2.5)
expect("a patch's vertices, a count cut toward zero", r.gl_get_integerv_1i(GL_PATCH_VERTICES), 2)
local GL_SCISSOR_BOX = 0x0C10
for _, case in ipairs({
  { "set_viewport", { 2, 4, 32, 40 }, { 0, 0, 64, 64 } },
  { "set_scissor", { 0, 0, 64, 64 }, { 2, 4, 32, 40 } },
  { "set_viewport_scissor", { 2, 4, 32, 40 }, { 2, 4, 32, 40 } },
}) do
  r.set_viewport_scissor(0, 0, 64, 64)
  r[case[1]](2.9, 4.5, 32.5, 40.99)
  expect(case[1] .. ": the viewport, cut toward zero", { r.gl_get_integerv_4i(GL_VIEWPORT) }, case[2])
  expect(case[1] .. ": the scissor box, cut toward zero", { r.gl_get_integerv_4i(GL_SCISSOR_BOX) }, case[3])
end
r.set_viewport_scissor(0, 0, 64, 64)
expect("no NVIDIA memory", { r.get_gpu_memory_dedicated_vidmem_kb_nv(), r.get_gpu_memory_usage_kb_nv() }, { 0, -1 })
expect("no error so far", r.get_opengl_error(), 0)
r.set_line_width(-1)
expect("error", r.opengl_error_code_to_str(r.get_opengl_error()), r.opengl_error_code_to_str(GL_INVALID_VALUE))

-- Vulkan's objects do not exist here.
expect("Vulkan objects", { r.vk_descriptorset_create(), r.pipeline_state_create("p", program), r.command_list_create(0),
  r.texture_sampler_create(), tv_vk.storage_image_create(4, 4, 3) }, { -1, 0, 0, 0, 0 })
expect("no such texture", { r.vk_descriptorset_add_resource_texture(1, 0), tv_vk.descriptorset_add_resource_texture(1, 0) },
  { -1, 0xFFFFFFFF })
expect("no instance to move", tv_vk.raytracing_tlas_update_instance_transform(0, 0, 0), 0)
r.vk_command_list_pipeline_barrier(1)
expect_log("tv_renderer.command_list_pipeline_barrier() is DEPRECATED.", 1)

-- The fixed pipeline takes its matrices from a camera and an object.
tv_gpu_program.bind(tv_gpu_program.create(shaders.vertex, [[#version 120
  void main() { gl_FragColor = gl_ModelViewProjectionMatrix[3]; }]]))
local camera, object = tv_camera.create_persp(60, 1, 1, 100), tv_object.create()
tv_camera.set_view_matrix(camera, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.8, 0, 0, 1)
tv_camera.set_projection_matrix(camera, 0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 0.5, 0, 0, 0, 0, 1)
tv_object.set_position(object, 0, 0.4, 0)
for _, case in ipairs { { camera, object, { 102, 51, 0 } }, { 0, object, { 0, 51, 0 } }, { camera, 0, { 102, 0, 0 } } } do
  r.update_fixed_mvp_matrices(case[1], case[2])
  r.draw_triangles(3, 0)
  expect_pixel("fixed matrices", 5, 5, case[3])
end

for percent, length in pairs { [50] = 32, [1e30] = 64, [-5] = 0 } do
  r.display_progress_bar(percent)
  expect("progress bar at " .. percent, { r.gl_get_integerv_4i(GL_VIEWPORT) }, { 0, 22, length, 20 })
end
