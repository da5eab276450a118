-- tv_utils: the outside plug-ins for text, texture sharing and tweak bars.
dofile(rig.source_path "tests/support/stand_ins/stand_in.lua")
local u, R = tv_utils, "renderer"
local program = tv_gpu_program.create("#version 150\nvoid main() { gl_Position = vec4(0); }",
  "#version 150\nvoid main() {}")
local texture = tv_texture.create_2d(8, 4, 3)

drive("FreeTypeGL", u, {
  { "ftgl_font_texture_killall", {}, {} }, -- not loaded yet
  { "ftgl_font_texture_load", { "a.ttf", 12.5, 512, 256, 3, 0.5 }, { 4 },
    op(2, R, "a.ttf", 512, 256, 3, 12.5, 0.5):gives(4) },
  { "ftgl_font_texture_killall", {}, {}, op(1, R) },
  { "ftgl_font_texture_kill", { 4 }, {}, op(3, R, 4) },
  { "ftgl_font_create", { 0 }, { 0 } },
  { "ftgl_font_render_setup", { program }, {}, op(15, R, program) },
  { "ftgl_font_render_finish", {}, {}, op(17, R) },
  { "ftgl_demo_start", { "b.ttf" }, {}, op(18, R, "b.ttf") },
  { "ftgl_demo_stop", {}, {}, op(19, R) },
  { "ftgl_demo_render", {}, {}, op(20, R) },
})
local text = call(u, "ftgl_font_create", { 4 }, op(5, some, 4, nil))
check(u, {
  { "ftgl_font_kill", { text }, {}, op(6, R, text) },
  { "ftgl_font_add_text2d", { text, 1, 2, 3, 4, 5, 6, 3.5 }, {}, op(7, text, "3.500000", 1, 2, 3, 4, 5, 6) },
  { "ftgl_font_add_text3d", { text, 1, 2, 3, 4, 5, 6, 7, {} }, {},
    op(10, text, "[_NOT_ALLOWED_]", 1, 2, 3, 4, 5, 6, 7) },
  { "ftgl_font_render", { text }, {}, op(13, R, text) },
  { "ftgl_font_clear", { text }, {}, op(14, R, text) },
  { "ftgl_font_render_draw", { text, program }, {}, op(16, R, text, program) },
  -- Ids of the wrong kind never reach the plug-in.
  { "ftgl_font_render", { program }, {} },
  { "ftgl_font_render_setup", { text }, {} },
  { "ftgl_font_render_draw", { text, texture }, {} },
})

local target = tv_render_target.create(4, 4)
drive("Spout", u, {
  { "preload_plugin", { "SPOUT" }, { 1 } },
  { "spout_create_sender", { "out", texture }, { 3 }, op(1, "out", 8, 4):gives(3) },
  { "spout_create_sender", { "out", program }, { 0 } },
  { "spout_kill_sender", { 3 }, { 1 }, op(2, 3) },
  { "spout_send_texture", { 3, texture }, { 1 }, op(3, 3, texture) },
  { "spout_send_texture_rt", { 3, target, 9, 5, 6 }, { 1 }, op(4, 3, some, 5, 6) },
  { "spout_send_texture_rt", { 3, texture, 9, 5, 6 }, { 0 } },
  { "spout_register_directshow_filter", { 1 }, { 1 }, op(5, true) },
})

speed, count, on, off = 2.5, 3.0, 2, false
color, direction, turn = { r = 1, g = 0.5 }, { x = 1, y = 2, z = 3 }, { x = 1, y = 2, z = 3, w = 4 }
drive("AntTweakBar", u, {
  { "twbar_draw", {}, {} }, -- not loaded yet
  { "twbar_create", { "early", "d" }, { 0 } },
  { "twbar_create", { "early", "d" }, { 0 } },
  { "twbar_init", { 1 }, { 1 }, op(1, true) },
  { "twbar_terminate", {}, {}, op(3) },
  { "twbar_resize", { 3, 4 }, {}, op(4, 3, 4) },
  { "twbar_draw", {}, {}, op(5) },
  { "twbar_define", { "d" }, {}, op(10, "d") },
  { "twbar_create", { "bar", "d" }, { 7 }, op(11, "bar", "d", out(7)) },
  { "twbar_kill", { 7 }, {}, op(12, 7) },
  { "twbar_add_separator", { 7 }, {}, op(13, 7) },
  { "twbar_add_caption", { 7, "c" }, {}, op(14, 7, "c") },
  { "twbar_add_var_float", { 7, "speed", "d" }, {}, op(15, 7, "speed", 2.5, "d") },
  { "twbar_add_var_integer", { 7, "count" }, {}, op(16, 7, "count", 3, nil) },
  { "twbar_add_var_boolean", { 7, "on", "d" }, {}, op(17, 7, "on", true, "d") },
  { "twbar_add_var_rgba", { 7, "color", "d" }, {}, op(18, 7, "color", 1, 0.5, 0, 0, "d") },
  { "twbar_add_var_xyz", { 7, "direction", "d" }, {}, op(20, 7, "direction", 1, 2, 3, "d") },
  { "twbar_add_var_quat4f", { 7, "turn", "d" }, {}, op(21, 7, "turn", 1, 2, 3, 4, "d") },
  { "twbar_add_var_boolean", { 7, "off", "d" }, {} },
  { "twbar_add_var_rgba", { 7, "speed", "d" }, {} },
  { "twbar_add_var_float", { 7 }, {} },
})

-- The user has edited every variable: its name, its type, the operation that reads it, and the values.
local edited = {
  { "count", 1, 28, 9 }, { "speed", 2, 27, 0.25 }, { "on", 5, 29, 0 }, { "direction", 3, 31, 4, 5, 6 },
  { "color", 4, 30, 5, 6, 7, 8 }, { "turn", 4, 30, 6, 7, 8, 9 },
}
local operations = { op(22):gives(1), op(23, 0):gives(7), op(24, 7, out(#edited)) }
for i, variable in ipairs(edited) do
  local function name(pointer) rig.write(pointer.address, string.pack("T", tonumber(("%p"):format(variable.name)))) end
  variable.name = u.buffer_create(16)
  u.buffer_write_string(variable.name, 0, variable[1], 15)
  table.move({ op(26, 7, i - 1, name), op(25, 7, i - 1, out(variable[2])),
    op(variable[3], 7, i - 1, out(table.unpack(variable, 4))) },
    1, 3, #operations + 1, operations)
end
call(u, "twbar_update", {}, table.unpack(operations))
expect("numbers", { count, math.type(count), speed, on }, { 9, "float", 0.25, 0 })
expect("tables", { direction.x, direction.z, color.r, color.a, turn.x, turn.w, turn.r }, { 4, 6, 5, 8, 6, 9 })
-- A bar asked for before twbar_init is refused with one line, however often it is asked for.
expect_log("No tweak bar is created before the tweak bars are initialised: call twbar_init first.", 1)
