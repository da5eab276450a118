local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
local p = tv_gpu_program
local RED, GREEN, BLUE = { 255, 0, 0 }, { 0, 255, 0 }, { 0, 0, 255 }
local red, green, blue = shaders.pixel "vec4(1, 0, 0, 1)", shaders.pixel "vec4(0, 1, 0, 1)", shaders.pixel "vec4(0, 0, 1, 1)"
local broken = shaders.pixel "no_such_name"
local function unversioned(source) return (source:gsub("#version 450", "")) end

local function expect_draws(what, program, color)
  tv_renderer.clear_color_buffer(0, 0, 0, 1)
  if expect_true(what .. " is created", program > 0) then shaders.fill(program) end
  expect_pixel(what, 32, 32, color)
end

local vs, ps = write_file("a.vert", shaders.vertex), write_file("a.frag", red)
local vs_spirv, ps_spirv = shaders.spirv("opengl", "b.vert", shaders.vertex), shaders.spirv("opengl", "b.frag", red)
local combined = write_file("all.glsl", "[Vertex_Shader]\n" .. shaders.vertex .. "\n[Pixel_Shader]\n" .. red)
write_file("common.glsl", "const vec4 kCommon = vec4(0, 1, 0, 1);")
write_file("uses_common.frag", unversioned(shaders.pixel "kCommon"))
local zip = shaders.zip("shaders.zip", "a.vert a.frag b.vert.spv b.frag.spv common.glsl uses_common.frag")

for creator, arguments in pairs {
  create = { shaders.vertex, red },
  create_v2 = { "name", shaders.vertex, red },
  create_from_file = { "all.glsl", 0 },
  create_from_file_v2 = { combined, "name", 1 },
  create_from_file_v3 = { "name", combined },
  create_from_shader_files = { "name", vs, ps },
  create_from_zip_file = { zip, "name", "a.vert", "a.frag" },
  create_gl_spirv = { "name", read_file(vs_spirv), read_file(ps_spirv) },
  create_from_shader_files_gl_spirv = { "name", vs_spirv, ps_spirv },
  create_from_zip_file_gl_spirv = { zip, "name", "b.vert.spv", "b.frag.spv" },
} do
  expect_draws(creator, p[creator](table.unpack(arguments)), RED)
end
local named = p.create_from_shader_files("from files", vs, ps)
expect("found by its name", tv_node.getid("from files"), named)

-- Failures
for _, case in ipairs {
  { "create", shaders.vertex, broken },
  { "create_from_file", "missing.glsl" },
  { "create_from_shader_files", "name", "missing.vert", "missing.frag" },
  { "create_from_shader_files_gl_spirv", "name", "missing.spv" },
  { "create_from_shader_files_gl_smolv", "name", vs, ps },
  { "create_from_zip_file", zip, "name", "missing.vert", "missing.frag" },
  { "create_from_zip_file", "", "name", "a.vert", "a.frag" },
  { "create_mesh_task_from_shader_files", "name", vs, "", ps },
  { "vk_create_from_spirv_module_file", "name", "missing.spv", "main" },
  { "vk_create_from_spirv_module_zip", zip, "name", "missing.spv", "main" },
  { "vk_create_from_smolv_module_file", "name", vs, "main" },
  { "d3d_create_from_memory", "name", "float4 main() { return 0; }", "main" },
} do
  expect(case[1], p[case[1]](table.unpack(case, 2)), 0)
end
expect_log("no_such_name")
expect_log("unable to create GPU program", 1)
expect_true("no stage at all", p.create() > 0)
rig.clear_log()
expect_draws("one file missing", p.create_from_zip_file(zip, "name", "a.vert", "a.frag", "lost.geom"), RED)
expect_log("lost.geom", 1)
expect_draws("one file missing on disk", p.create_from_shader_files("name", vs, ps, rig.scratch .. "lost.tesc"), RED)
expect_log("lost.tesc", 1)

-- Stage by stage
for adder, arguments in pairs {
  add_shader_from_file = { rig.scratch .. "uses_common.frag", "#version 450", rig.scratch .. "common.glsl", 1 },
  add_shader_from_zip_file = { zip, "uses_common.frag", "#version 450", "common.glsl", 1 },
} do
  local program = p.create_empty("empty")
  expect(adder, { p.add_shader_from_file(program, vs, "", "", 0), p[adder](program, table.unpack(arguments)) }, { 1, 1 })
  expect("refused stages", { p.add_shader_from_file(program, "missing", "", "", 1), p.add_shader_from_file(program, vs, "", "", -1),
    p.add_shader_from_buffer(program, nil, 10, 1) }, { 0, 0, 0 })
  expect_draws(adder, program, GREEN)
end

-- An archive named from the demo's folder, whatever the working directory
local from_folder = p.create_empty("from folder")
expect("archive beside the scene", { p.add_shader_from_zip_file(from_folder, "shaders.zip", "a.vert", "", "", 0),
  p.add_shader_from_zip_file(from_folder, "shaders.zip", "a.frag", "", "", 1) }, { 1, 1 })
expect_draws("archive beside the scene", from_folder, RED)
rig.clear_log()
expect("entry in no archive", p.add_shader_from_zip_file(from_folder, "shaders.zip", "gone.frag", "", "", 1), 0)
expect_log("gone.frag", 1)

-- Live coding, of a program whose version line is longer than "#version 450"
expect("version line", { p.set_glsl_version("#version 450 core", "pixel"), p.set_glsl_version("#version 450") }, { 1, 0 })
local live = p.create_from_shader_files("live", vs, write_file("live.frag", unversioned(red)))
p.set_glsl_version("", "pixel")
expect_draws("version line", live, RED)
write_file("other.frag", unversioned(green))
expect("not live-coded", p.update_shader_from_file(live, "", 0, "pixel"), 0)
p.set_livecoding_state(live, 1, 1)
expect("unchanged file", p.update_shader_from_file(live, "", 0, "pixel"), 0)
expect("another file", p.update_shader_from_file(live, "other.frag", 0, "pixel"), 1)
next_frame()
expect_draws("updated from a file", live, GREEN)
p.enable_livecoding(live, 0)

expect("broken text", { p.update_shader_from_memory(live, broken, "pixel"), p.update_shader_from_memory(live, blue) }, { 0, 0 })
expect_true("its log", p.get_shader_info_log(live, "pixel"):find("no_such_name"))
expect("logs by number and of other stages", { p.get_shader_info_log_v2(live, 1), p.get_shader_info_log(live, "Pixel") },
  { p.get_shader_info_log(live, "pixel"), "" })
next_frame()
expect_draws("still the last good text", live, GREEN)
expect("good text", p.update_shader_from_memory(live, blue, "pixel"), 1)
next_frame()
expect_draws("updated from memory", live, BLUE)

-- Stages that compile and do not link make no program, and one error line gives the driver's reason
rig.clear_log()
local declared_only = shaders.pixel("undefined()", "vec4 undefined();")
expect("unlinked", { p.create(shaders.vertex, declared_only), p.create_v2("unlinked", shaders.vertex, declared_only),
  p.create_from_shader_files("unlinked", vs, write_file("declared.frag", declared_only)) }, { 0, 0, 0 })
expect_log("not linked - ", 3)
expect_log("GPU program (unlinked) not linked - ", 2)
expect_log("undefined")

-- Binding
local GL_CURRENT_PROGRAM = 0x8B8D
local function bound() return tv_renderer.gl_get_integerv_1i(GL_CURRENT_PROGRAM) ~= 0 end
for _, step in ipairs { { "bind2", live, true }, { "bind", -1, true }, { "unbind", live, false }, { "bind", live, true }, { "bind2", 0, false } } do
  p[step[1]](step[2])
  expect(step[1] .. " " .. step[2], bound(), step[3])
end

-- Vertex attributes
local custom = p.create("#version 450\nin vec4 corner;\nvoid main() { gl_Position = corner; }", red)
p.set_vertex_attrib_name_and_loc(custom, "corner", 5)
p.bind(custom)
expect("attribute", { p.get_vertex_attrib_name(custom, 5), p.get_vertex_attrib_location(custom, "corner") }, { "corner", 5 })
expect("no attribute", { p.get_vertex_attrib_name(custom, -1), p.get_vertex_attrib_location(0, "corner") }, { "", -1 })
p.reset_vertex_attribs_name_and_loc(custom, 1)
expect("built-in names", p.get_vertex_attrib_name(custom, 0), "tve3d_Position")
