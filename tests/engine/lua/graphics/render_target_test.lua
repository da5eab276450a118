local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local rt = tv_render_target
local RGBA, RED, GREEN, BLUE = 3, { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }
local GL_SAMPLES, GL_DRAW_BUFFER1, GL_DEPTH_BITS = 0x80A9, 0x8826, 0x0D56
local red = tv_gpu_program.create(shaders.vertex, shaders.pixel "vec4(1, 0, 0, 1)")

local function expect_in(what, target, color, x, y)
  rt.bind(target)
  expect_pixel(what, x or 4, y or 4, color)
  rt.unbind(target)
end

tv_renderer.clear_color_buffer(0, 0, 1, 1)
for _, case in ipairs {
  { "create", 32, 16 },
  { "create_v2", 32, 16, 2, attachments = 2 },
  { "create_rb", 32, 16, RGBA, 4, samples = 4 },
  { "create_rb_v2", 32, 16, RGBA, 0, 2, attachments = 2 },
  { "create_ex", 32, 16, RGBA, 1, 4, samples = 4 },
  { "create_ex_v2", 32, 16, RGBA, 1, 0, 4, samples = 4 },
  { "create_ex_v3", 32, 16, 2, RGBA, 1, 0, 4, attachments = 2, samples = 4 },
  { "create_ex_v4", 32, 16, 1, RGBA, 1, 1, 0, 1 },
  { "create_ex_v5", 32, 16, 1, RGBA, 1, 1, 0, 1, 1 },
  { "create_rect", 32, 16 },
} do
  local target, resolved = rt[case[1]](table.unpack(case, 2)), rt.create(32, 16)
  rt.bind(target)
  local get = tv_renderer.gl_get_integerv_1i
  expect(case[1], { rt.get_current(), get(GL_SAMPLES), get(GL_DRAW_BUFFER1) ~= 0, get(GL_DEPTH_BITS) > 0 },
    { target, case.samples or 0, case.attachments == 2, true })
  shaders.fill(red)
  rt.unbind(target)
  rt.resolve_multisampling_v2(target, resolved, 0, 0, 1, 0)
  expect_in(case[1], resolved, RED, 31, 15)
  rt.kill(target)
end
expect_pixel("the window is untouched", 4, 4, BLUE)
expect("refused", { rt.create(0, 16), rt.create(-1, -1), rt.create(1 << 30, 1 << 30) }, { 0, 0, 0 })

-- A pixel shader whose outputs all miss the framebuffer's colour buffers draws nothing there, with one line: the
-- software driver crashes on such a draw. Into a target of two buffers its output at location 1 goes to the second.
local second = tv_gpu_program.create(shaders.vertex,
  "#version 450\nlayout(location = 1) out vec4 second;\nvoid main() { second = vec4(0, 1, 0, 1); }")
rig.clear_log()
shaders.fill(second)
tv_renderer.draw_primitives(0, 3, 0)
expect_pixel("outputs that miss the window's buffer", 4, 4, BLUE)
expect_log("draw skipped: the pixel shader of GPU program", 1)
local two = rt.create_v2(16, 16, 2)
rt.bind(two)
tv_renderer.clear_color_buffer(0, 0, 0, 1)
shaders.fill(second)
rt.unbind(two)
expect_log("draw skipped", 1)
tv_renderer.clear_color_buffer(0, 0, 1, 1)
rt.kill(two)
-- A program without a pixel stage, as of a pass of depth alone, has no pixel outputs: its vertex outputs are not
-- held to the colour buffers.
local depth_only = tv_gpu_program.create(
  "#version 450\nlayout(location = 1) out vec4 unused;\nvoid main() { unused = vec4(1); gl_Position = vec4(0, 0, 0, 1); }", "")
expect_true("a program of a vertex stage alone", depth_only ~= 0)
rig.clear_log()
shaders.fill(depth_only)
expect_log("draw skipped", 0)

-- Binding
local outer, inner = rt.create_v2(16, 16, 2), rt.alloc()
expect("the id of alloc", math.type(inner), "float")
rt.init_2d_v1(inner, 16, 16)
rt.bind(inner)
tv_renderer.clear_color_buffer(0, 1, 0, 1)
rt.unbind(inner)
for _, size in ipairs { -1, 1 << 30 } do rt.init_2d_v1(inner, size, 16) end
expect_in("set up again at a size that cannot be made", inner, GREEN, 15, 15)
for _, step in ipairs {
  { "bind", outer, outer }, { "bind", inner, inner }, { "unbind", 12345, inner }, { "unbind", inner, outer }, { "bind", 0, 0 },
  { "bind", inner, inner }, { "kill", inner, 0 }, { "bind", inner, 0 },
} do
  rt[step[1]](step[2])
  expect(step[1] .. " " .. step[2], rt.get_current(), step[3])
end

-- Clears, copies of one attachment, and resizing
local copy = rt.create(16, 16)
for target, colors in pairs { [outer] = { RED, GREEN }, [copy] = { BLUE } } do
  rt.bind(target)
  for i, color in ipairs(colors) do rt.clear_color_buffer(target, i - 1, color[1] / 255, color[2] / 255, color[3] / 255, 1) end
  rt.unbind(target)
end
rt.resolve_multisampling_v2(outer, copy, 1, 0, 2, 0)
rt.resolve_multisampling(outer, 12345)
expect_in("a flag of 2 is off", copy, BLUE)
rt.resolve_multisampling_v2(outer, copy, 1, 0, 1, 0)
expect_in("second attachment", copy, GREEN)
rt.resize(copy, 48, 48)
rt.resolve_multisampling(outer, copy)
expect_in("resized", copy, RED, 47, 47)

-- Faces and layers keep their own pictures.
for choose, target in pairs {
  cubemap_set_draw_face = rt.create_cubemap(16, RGBA, 1, 2, 1, 1),
  array2d_set_draw_layer = rt.create_array2d(4, 0, 16, 16, RGBA, 2, 1, 1),
} do
  rt.bind(target)
  rt[choose](target, 3)
  tv_renderer.clear_color_buffer(0, 1, 0, 1)
  rt[choose](target, 1)
  tv_renderer.clear_color_buffer(1, 0, 0, 1)
  rt[choose](target, 3)
  expect_pixel(choose, 4, 4, GREEN)
  rt.unbind(target)
end

-- A depth-only target, seen through the texture that a light pass binds. The triangle lies at depth 0.5.
local shadow_map = rt.create_depth(8, 8, 0)
local lit = tv_gpu_program.create(shaders.vertex, shaders.pixel("vec4(texture(shadows, vec3(0.5, 0.5, 0.6)))", "layout(binding = 2) uniform sampler2DShadow shadows;"))
for occluders, brightness in pairs { [0] = 255, [1] = 0 } do
  rt.bind(shadow_map)
  tv_renderer.shadow_mapping_enable_zpass_states_v2(0)
  tv_renderer.set_depth_test_state(1)
  tv_renderer.set_depth_test_func(1)
  tv_renderer.set_depth_mask(1)
  rt.clear_depth_buffer(shadow_map, 1)
  tv_gpu_program.bind(red)
  tv_renderer.draw_triangles(3 * occluders, 0)
  tv_renderer.shadow_mapping_disable_zpass_states_v2(0)
  rt.unbind(shadow_map)
  tv_renderer.shadow_mapping_prepare_light_pass(shadow_map, 2, 0, lit)
  shaders.fill(lit)
  tv_renderer.shadow_mapping_finish_light_pass(shadow_map, 2)
  expect_pixel(occluders .. " occluders", 4, 4, { brightness })
end
expect("OpenGL errors", tv_renderer.get_opengl_error(), 0)
