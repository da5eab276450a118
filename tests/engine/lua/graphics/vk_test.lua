-- window: renderer_type="Vulkan2" renderer_options="vulkan_enable_validation_layer" width="250" height="100"
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local vk, p, b, rt = tv_vk, tv_gpu_program, tv_gpu_buffer, tv_render_target
local VERTEX, PIXEL, RGBA, REFUSED = 1, 16, 3, 0xFFFFFFFF
local RED, GREEN, BLUE = { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }

local program_of, pipeline_of, set_of = shaders.vk_program, shaders.vk_built, shaders.vk_set

local function fill(pipeline, set, push)
  vk.descriptorset_bind(set)
  vk.pipeline_bind(pipeline)
  if push then push() end
  tv_renderer.draw_triangles(3, 0)
end

--- Draws one frame over blue and looks at it.
local function expect_frame(what, color, draw, ...)
  vk.clear_color_depth_buffers(0, 0, 1, 1, 0.25)
  vk.frame_command_buffer_begin()
  vk.set_viewport_scissor(0, 0, 250, 100)
  draw(...)
  vk.frame_command_buffer_end()
  next_frame()
  expect_pixel(what, 200, 50, color)
end

expect("identity", { vk.get_type(), vk.get_api_name(), vk.get_current_gpu(), (vk.get_msaa_samples()) }, { 3, "Vulkan", 0, 1 })
expect_true("limits", vk.gpu_get_limit_ui32(0, "maxImageDimension2D") >= 4096 and select(3, vk.gpu_get_limit_4ui32(0, "maxComputeWorkGroupSize")) >= 64)
expect("the window's GPU", { vk.gpu_is_extension_supported_v2(0, "VK_KHR_swapchain"), vk.gpu_is_extension_supported_v2(99, "VK_KHR_swapchain"),
  tv_renderer.vk_get_feature_state(0, "robustBufferAccess") }, { true, false, 1 })
tv_renderer.display_progress_bar(50) -- presents, and must leave the frame usable
expect_frame("clear", BLUE, function() end)

-- Push constants
local constants = set_of(function(set) vk.descriptorset_add_push_constant_range(set, 96, 0, PIXEL) end)
local summing = program_of("m[3] + color + vec4(whole) / 10", "layout(push_constant) uniform C { mat4 m; vec4 color; ivec4 whole; };")
local plain = pipeline_of(summing, constants)
local function zeroes() vk.descriptorset_push_constant_4x4f(constants, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, PIXEL) end
local function tint(...)
  zeroes()
  vk.descriptorset_push_constant_4i(constants, 0, 0, 0, 0, 80, PIXEL)
  local r, g, blue, a = ...
  vk.descriptorset_push_constant_4f(constants, r, g, blue, a, 64, PIXEL)
end
local object = tv_object.create()
tv_object.set_position(object, 0.2, 0.4, 0.6)
for _, case in ipairs {
  { "descriptorset_push_constant_4x4f", constants, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 0.2, 0.4, 0.6, 1, 0, PIXEL },
  { "descriptorset_push_constant_object_matrix", constants, object, 0, PIXEL },
  { "descriptorset_push_constant_4i", constants, 2.9, 4, 6, 0, 80, PIXEL },
  { "push_constant_4f", 0, constants, 0.2, 0.4, 0.6, 1, 64, PIXEL },
  { "descriptorset_push_constant_1f", constants, 1, 68, PIXEL, color = GREEN },
  { "push_constant_1i", 0, constants, 10, 80, PIXEL, color = RED },
  { "push_constant_1i", 12345, constants, 10, 80, PIXEL, color = { 0, 0, 0 } },
} do
  expect_frame(case[1], case.color or { 51, 102, 153 }, fill, plain, constants, function()
    tint(0, 0, 0, 0)
    vk[case[1]](table.unpack(case, 2))
  end)
end

-- Bytes that no push has set in the frame read as zeros, where Vulkan would leave them undefined.
expect_frame("push constants never pushed", { 0, 0, 0 }, fill, plain, constants)
expect_frame("push constants pushed in part", GREEN, fill, plain, constants, function()
  vk.descriptorset_push_constant_4f(constants, 0, 1, 0, 1, 64, PIXEL)
end)
local overlapping = set_of(function(set)
  vk.descriptorset_add_push_constant_range(set, 16, 16, VERTEX)
  vk.descriptorset_add_push_constant_range(set, 96, 0, PIXEL)
end)
expect_frame("overlapping ranges never pushed", { 0, 0, 0 }, fill, pipeline_of(summing, overlapping), overlapping)

expect_frame("no instances draw once, as on OpenGL", RED, function()
  vk.descriptorset_bind(constants)
  vk.pipeline_bind(plain)
  tint(1, 0, 0, 1)
  tv_renderer.draw_primitives_instancing(0, 3, 0, 0)
end)

-- Viewports beyond the GPU's limits are cut to them, and those without area are ignored: neither reaches the driver.
local red_fill, red_set = shaders.vk_fill "vec4(1, 0, 0, 1)"
rig.clear_log()
for _, case in ipairs {
  { "no width", { -10, 100 }, BLUE, RED },
  { "a height that wraps to 0", { 100, 1 << 32 }, BLUE, RED },
  { "a height past the limit, upwards", { 250, -(1 << 31) }, BLUE, BLUE },
  { "sizes past the limit", { 1000000000, 1000000000 }, RED, RED },
} do
  expect_frame(case[1], case[3], function()
    tv_renderer.set_viewport(0, 0, 100, 100)
    tv_renderer.set_viewport(0, 0, table.unpack(case[2]))
    fill(red_fill, red_set)
  end)
  expect_pixel(case[1], 50, 50, case[4])
end
expect_log("set_viewport - a viewport without area is ignored.", 1)
expect_log("set_viewport - a viewport beyond the GPU's limits is cut to them.", 1)

-- Pipeline attributes. The triangle lies at depth 0, and is clockwise in Vulkan's window coordinates.
for _, case in ipairs {
  { "blending", { BLENDING = { 1 }, BLENDING_FACTORS_COLOR = { 2, 5 } }, { 64, 0, 191 } },
  { "names are exact", { blending = { 1 } }, RED },
  { "culling", { CULL_MODE = { 1 } }, BLUE },
  { "winding", { CULL_MODE = { 1 }, CCW = { 0 } }, RED },
  { "lines", { FILL_MODE = { 1 } }, BLUE },
} do
  local pipeline = pipeline_of(summing, constants, case[2])
  expect_frame(case[1], case[3], fill, pipeline, constants, function() tint(1, 0, 0, 0.25) end)
  vk.pipeline_kill(pipeline)
  expect("killed pipeline", vk.pipeline_build(pipeline, constants), 0)
end

-- A uniform buffer, replaced by another
local function buffer_of(...)
  local buffer = b.create("UNIFORM", "GL_DYNAMIC_DRAW", 16, "")
  b.map(buffer)
  b.set_value_4f(buffer, 0, ...)
  b.unmap(buffer)
  return buffer
end
local uniforms, index = set_of(function(set)
  expect("refused resources", { vk.descriptorset_add_resource_gpu_buffer(set, object, 2, PIXEL),
    vk.descriptorset_add_resource_gpu_buffer(12345, buffer_of(), 2, PIXEL), vk.descriptorset_add_resource_rt_color(set, 12345) },
    { REFUSED, REFUSED, REFUSED })
  return vk.descriptorset_add_resource_gpu_buffer(set, buffer_of(1, 0, 0, 1), 2, PIXEL)
end)
expect("first resource", index, 0)
local from_buffer = pipeline_of(program_of("color", "layout(binding = 2) uniform U { vec4 color; };"), uniforms)
expect_frame("uniform buffer", RED, fill, from_buffer, uniforms)
local green = buffer_of(0, 1, 0, 1)
vk.descriptorset_update_resource_gpu_buffer(uniforms, index, green, 2, PIXEL)
vk.descriptorset_update(uniforms)
tv_node.kill(green)
expect_frame("replaced by a buffer that was then killed", GREEN, fill, from_buffer, uniforms)

-- A render target, sampled, and copied into another
local target, copy = rt.create(32, 32), rt.create(32, 32)
local into_target = pipeline_of(summing, constants, {}, target)
local function draw_target(draw, ...)
  rt.bind(target)
  vk.set_viewport_scissor(0, 0, 32, 32)
  draw(...)
  rt.unbind(target)
  rt.submit(target)
end
local sampler = vk.sampler_create("NONE", "CLAMP", 1, 0)
local sampled, image_index = set_of(function(set) return vk.descriptorset_add_resource_rt_color(set, target, 0, sampler, 1, PIXEL) end)
local reader = program_of("texture(image, vec2(0.5))", "layout(binding = 1) uniform sampler2D image;")
local viewer = pipeline_of(reader, sampled)
draw_target(fill, into_target, constants, function() tint(1, 0, 0, 1) end)
expect_frame("render target", RED, fill, viewer, sampled)
draw_target(fill, into_target, constants, function() tint(0, 1, 0, 1) end)
vk.render_target_copy_color(target, copy, 0)
vk.descriptorset_update_resource_rt_color(sampled, image_index, copy, 0, 0, 1, PIXEL)
vk.descriptorset_update(sampled)
expect_frame("its copy", GREEN, fill, viewer, sampled)

-- A draw into a target that its shaders sample is refused: the target keeps what its pass cleared it to.
local looped = set_of(function(set) vk.descriptorset_add_resource_rt_color(set, target, 0, sampler, 1, PIXEL) end)
vk.clear_color_depth_buffers(0, 1, 0, 1, 1)
draw_target(fill, pipeline_of(reader, looped, {}, target), looped)
expect_log("draw skipped: the shaders sample, through the bound descriptor set, the render target that they draw into.", 1)
local looking = pipeline_of(reader, looped)
expect_frame("a target that was to sample itself", GREEN, fill, looking, looped)

-- Sizes that the GPU does not make are refused with its limits.
for _, size in ipairs { { 0, 0 }, { -5, 64 }, { 64, 0 }, { 100000, 100000 } } do
  local what = ("a %dx%d render target"):format(table.unpack(size))
  expect(what, rt.create(table.unpack(size)), 0)
  expect_log("gpu_render_target_initialize_2d - " .. what .. " is refused: this GPU makes them from 1x1 to ", 1)
end
rt.resize(target, 0, 0)
expect_log("gpu_render_target_initialize_2d - a 0x0 render target is refused", 2)
expect_frame("the target after a resize to no size", GREEN, fill, looking, looped)

-- Edits made after a texture was created or went to the GPU are drawn once an upload follows, whether it frees the
-- image or not.
for _, case in ipairs { { 0, true }, { 1, true }, { 0, false }, { 1, false } } do
  local texture = shaders.texture_edited_before_an_upload(table.unpack(case))
  local pictured = set_of(function(set) return vk.descriptorset_add_resource_texture(set, texture, sampler, 1, PIXEL) end)
  local what = ("the edits, free %d, bound %s"):format(table.unpack(case))
  expect_frame(what, GREEN, fill, pipeline_of(reader, pictured), pictured)
end

-- A storage image that a shader writes
local image = vk.storage_image_create(32, 32, RGBA)
local storage = set_of(function(set) return vk.descriptorset_add_resource_storage_image(set, image, 0, PIXEL) end)
local writer = program_of("store()", [[layout(binding = 0, rgba8) uniform writeonly image2D image;
  vec4 store() { imageStore(image, ivec2(gl_FragCoord.xy), vec4(1, 1, 0, 1)); return vec4(0); }]])
draw_target(fill, pipeline_of(writer, storage, {}, target), storage)
vk.storage_image_copy_to_render_target(image, copy, 0)
expect_frame("storage image", { 255, 255, 0 }, fill, viewer, sampled)
vk.storage_image_kill(image)

-- A mesh, with a program put together from an archive
shaders.spirv("vulkan1.0", "mesh.vert", "#version 450\nlayout(location = 0) in vec4 position;\nvoid main() { gl_Position = position; }")
shaders.spirv("vulkan1.0", "mesh.frag", shaders.pixel "vec4(0, 1, 0, 1)")
local zip = shaders.zip("modules.zip", "mesh.vert.spv mesh.frag.spv")
local zipped = p.vk_create_from_spirv_module_zip(zip, "mesh", "mesh.vert.spv", "main")
expect("added modules", { p.vk_add_spirv_module_zip(zip, zipped, "missing", "main", 1), p.vk_add_spirv_module_zip(zip, zipped, "mesh.frag.spv", "main", 1) }, { 0, 1 })
for _, stage in ipairs { -1, 13, 99 } do
  expect("stage " .. stage, p.vk_add_spirv_module_file(zipped, rig.scratch .. "mesh.frag.spv", "main", stage), 0)
  expect_log(("tve_gpu_program_vk_add_spirv_module_file refused: stage %d is none of the module stages 0 to 12"):format(stage), 1)
end
expect("a stage beyond 32 bits", p.vk_add_spirv_module_zip(zip, zipped, "mesh.frag.spv", "main", (1 << 32) + 1), 0)
expect_log("tv_gpu_program.vk_add_spirv_module_zip refused: argument 5, 4294967297, lies outside", 1)
local empty, quad = set_of(function() end), tv_mesh.create_quad(2, 2)
local for_meshes = pipeline_of(zipped, empty, { HAS_VERTEX_BINDING = { 1 } })
expect_frame("mesh", GREEN, function()
  vk.descriptorset_bind(empty)
  vk.pipeline_bind(for_meshes)
  tv_object.render(quad)
end)

-- The pipeline has attributes that this shader leaves unread. The remark proves that the layer is watching.
expect_log("[Validation]")

local orphan = vk.pipeline_create("orphan", zipped)
tv_node.kill(zipped)
expect("pipeline of a killed program", vk.pipeline_build(orphan, empty), 0)

-- A frame that is a command list of the script's own
local list = vk.command_buffer_create(0)
local swapchain_image = vk.swapchain_get_current_image_index()
expect_true("swapchain", swapchain_image < vk.swapchain_get_image_count())
vk.command_buffer_set_swapchain_image_index(list, swapchain_image)
expect("operations", { vk.command_buffer_op(list, "Begin"), vk.command_buffer_op(12345, "begin"), vk.command_buffer_op(list, "begin") }, { 0, 0, 1 })
vk.render_pass_begin_v3(list, 1, 0, 1, 1, 1, swapchain_image, 0)
vk.render_pass_end(list)
vk.command_buffer_end(list)
vk.command_buffer_execute(list)
next_frame()
expect_pixel("command list", 200, 50, { 255, 0, 255 })
vk.command_buffer_kill(list)

local resets = vk.swapchain_get_reset_counter()
vk.swapchain_has_changed()
rig.resize(260, 110)
next_frame(2)
expect("resized", { vk.swapchain_get_reset_counter() > resets, vk.swapchain_has_changed(), vk.swapchain_has_changed() }, { true, 1, 0 })

dofile(rig.source_path "tests/engine/lua/graphics/mapped_ranges.lua")(b.create("STORAGE", "GL_DYNAMIC_DRAW", 256, ""))

-- Ray tracing without a context fails cleanly.
expect("no context", { vk.raytracing_build_blas(7), vk.raytracing_blas_add_geometry(7, quad), vk.raytracing_tlas_add_instance_data(7, quad, 0, 0, 255),
  vk.raytracing_raytrace(0, 7, 8, 8, 0, 0), vk.wait_for_gpu() }, { 0, -1, REFUSED, 0, 1 })

-- This GPU has neither ray tracing nor mesh shaders: asking for them fails with a line in the log, and draws nothing.
expect("without the extensions", { vk.gpu_is_extension_supported_v2(0, "VK_KHR_ray_tracing_pipeline"), vk.raytracing_new(0),
  vk.mesh_shader_get_property_value_nv(0, "maxDrawMeshTasksCount") }, { false, -1, 0, 0, 0 })
expect_log("raytracing (VK_KHR_ray_tracing_pipeline) is not supported by this GPU.", 1)
expect_frame("mesh tasks", BLUE, function() vk.draw_mesh_tasks(0, 4) end)
expect_log("mesh shaders (VK_NV_mesh_shader) are not supported by this GPU.", 1)

expect_log("(ERROR)", 0)
