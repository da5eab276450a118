-- window: width="128" gl_version_major="3" gl_version_minor="3"
local F = tv_font
local HACK = rig.build_path("bin/data/fonts/Hack-Regular.ttf")

-- Pixels from the top left, and ink without grey.
tv_renderer.set_depth_test_state(0)
tv_gpu_program.bind(tv_gpu_program.create(
  [[#version 330
    in vec4 tve3d_Position, tve3d_TexCoord0, tve3d_Color; out vec2 uv; out vec4 color;
    void main() {
      gl_Position = vec4(tve3d_Position.xy / vec2(64, 32) + vec2(-1, 1), 0, 1);
      uv = tve3d_TexCoord0.xy; color = tve3d_Color;
    }]],
  [[#version 330
    uniform sampler2D atlas; in vec2 uv; in vec4 color; out vec4 c;
    void main() { if (texture(atlas, uv).r < .5) discard; c = color; }]]))

local font = F.create(HACK, 24, 512, 256)
expect("no texture yet", F.get_texture(font), 0)
F.build_texture(font, 0)
local atlas = F.get_texture(font)
expect("the atlas is a texture", { F.get_texture(font), tv_texture.get_size(atlas) }, { atlas, 512, 256, 1 })
local advance = F.get_text_width(font, "H")

--- Draws what `queue` queues, and gives the left, top, right and bottom of the red ink.
local function ink(queue, mode)
  tv_renderer.clear_color_buffer(0, 0, 0, 1)
  F.clear(font)
  queue()
  F.update(font, mode or 0)
  tv_texture.bind(atlas, 0)
  F.render(font)
  local box = { 128, 64, 0, 0 }
  for y = 0, 63 do
    for x = 0, 63 do
      if rig.pixel(x, 63 - y) == 255 then
        box = { math.min(box[1], x), math.min(box[2], y), math.max(box[3], x), math.max(box[4], y) }
      end
    end
  end
  return box
end

local H = ink(function() F.text_2d(font, 10.9, 40, 1, 0, 0, 1, "H") end)
expect("an H stands on its position", H, { 11, 25, 10 + advance - 2, 39 }, 1)
local function moved(x, y) return { H[1] + x, H[2] + y, H[3] + x, H[4] + y } end

expect("3D, mapped", ink(function() F.text_3d(font, 20, -50, 0, 1, 0, 0, 1, "H") end, 1), moved(10, 10))
expect("a string that goes on", ink(function()
  F.text_2d(font, 10, 40, 0, 1, 0, 1, "H")
  F.wtext_2d_v2(font, 1, 0, 0, 1, "H")
end), moved(advance, 0), 1)
expect("one character moved and tinted", ink(function()
  F.text_2d(font, 10, 40, 1, 1, 1, 1, "HH")
  F.set_string_char_position_offset(font, 0, 0, 3, 5, 0, 0)
  F.set_string_char_color_factor(font, 0, 1, 0, 1, 1, 1)
end), moved(3, -5))
F.set_string_char_position_offset(font, 0, 0, 0, 0, 0, 0)
F.set_scale(font, 2)
local large = ink(function() F.wtext_2d(font, 10, 40, 1, 0, 0, 1, "H") end)
expect("twice as high", large[4] - large[2] + 1, 2 * (H[4] - H[2] + 1), 1)

for _, case in ipairs {
  { F.text_2d_v2, 2.5, "2.500000" },
  { F.text_2d_v2, 1e38, ("9"):rep(31) },
  { F.text_2d_v2, nil, "nil" },
  { F.text_2d_v2, true, "0" },
  { F.text_2d_v2, {}, "" },
  { F.text_2d_v2, "é", "??" },
  { F.wtext_2d_v2, "é", "e" },
  { F.wtext_2d_v2, nil, "[nil]" },
  { F.wtext_2d_v2, true, "[_NOT_ALLOWED_]" },
} do
  F.clear(font)
  case[1](font, 1, 1, 1, 1, case[2])
  expect("as long as " .. case[3], { F.get_num_strings(font), F.get_string_num_chars(font, 0) }, { 1, #case[3] })
end
expect("widths", { F.get_text_width_w(font, "é"), F.get_text_width_w(font, 5), F.get_text_width(atlas, "H") }, { advance, 0, 0 })

local capitals = F.create_v3(HACK, 24, 256, 128, 65, 26)
expect("a range of its own", { F.get_text_width(capitals, "Z"), F.get_text_width(capitals, "a") }, { advance, 0 })
-- The other sources bake the codes 32 to 287, whatever range they are given.
local dir = rig.scratch
assert(os.execute(("cd '%s' && cp '%s' font.ttf && zip -q fonts.zip font.ttf"):format(dir, HACK)))
local block, size = tv_utils.file_buffer_create(HACK)
local db = tv_sqlite3.db_open(dir .. "fonts.db")
tv_sqlite3.db_exec(db, "create table t(font)")
tv_sqlite3.db_prepare(db, "insert into t values (?)")
tv_sqlite3.db_bind_blob_from_file(db, 1, HACK)
tv_sqlite3.db_step(db)
tv_sqlite3.db_finalize(db)
tv_sqlite3.db_prepare(db, "select font from t")
tv_sqlite3.db_step(db)
for name, font in pairs {
  zip = F.create_from_zip(dir .. "fonts.zip", "font.ttf", 24, 256, 128, 65, 26),
  blob = F.create_from_sqlite3_blob(db, 0, 24, 256, 128, 65, 26),
  buffer = F.create_from_buffer(block, size, 24, 256, 128, 65, 26),
} do
  expect("from a " .. name, { F.get_text_width(font, "Z"), F.get_text_width(font, "a") }, { advance, advance })
end
expect("no font", { F.create_from_zip(dir .. "fonts.zip", "other.ttf", 24, 256, 128, 32, 256),
  F.create_from_sqlite3_blob(db + 1, 0, 24, 256, 128, 32, 256), F.create_from_buffer(block, 16, 24, 256, 128, 32, 256) },
  { 0, 0, 0 })
-- A refused entry of an archive is named in the line that gives the reason.
assert(os.execute(("cd '%s' && head -c 100 font.ttf > cut.ttf && zip -q fonts.zip cut.ttf"):format(dir)))
rig.clear_log()
expect("a cut font", F.create_from_zip(dir .. "fonts.zip", "cut.ttf", 24, 256, 128, 32, 256), 0)
expect_log("unable to read the font cut.ttf: ", 1)
-- Bytes that run past the end of the buffer are refused, and the log says how many could be read.
rig.clear_log()
expect("past the buffer's end", F.create_from_buffer(block, size + 1, 24, 256, 128, 32, 256), 0)
expect_log(("A script gave %d bytes at"):format(size + 1), 1)
expect_log(("of which only %d can be read"):format(size), 1)
tv_sqlite3.db_close(db)
local layers = tv_texture.create_2d_array(256, 128, 2, 11)
F.update_texture_2d_array_layer(capitals, layers, 1)
local sums = { 0, 0 }
for layer = 0, 1 do
  for i = 0, 256 * 8 do sums[layer + 1] = sums[layer + 1] + tv_texture.get_texel_2d_array_v2(layers, i, layer) end
end
expect_true("glyphs in the second layer only", sums[1] == 0 and sums[2] > 100, sums)

for _, name in ipairs { "roboto_bold", "roboto_medium", "roboto_medium_italic", "technott", "hacked", "top_secret",
  "timeless_bold", "vcr_osd_mono1" } do
  expect_true(name, F.get_text_width(F.create_v2(name, 16, 256, 256), "Wide") > 16)
end
rig.clear_log()
expect("no such font", { F.create_v2("Hacked", 16, 256, 256), F.create(rig.file, 16, 256, 256), F.create() }, { 0, 0, 0 })
expect_log('no built-in font named "Hacked"', 1)
expect("impossible atlas", F.create(HACK, 16, -1, 1e12), 0)

tv_node.kill(font)
expect("the atlas outlives its font", { tv_texture.get_size(atlas) }, { 512, 256, 1 })
expect("GL errors", tv_renderer.get_opengl_error(), 0)
