-- window: width="128" gl_version_major="3" gl_version_minor="3"
-- Fonts whose glyphs call subroutines that each call the next ten times, seven deep: a million operations a glyph,
-- which FreeType would run whenever the glyph is drawn. Every path that opens a font refuses them with one line.
local TOO_MUCH = "a glyph runs more than 32768 charstring operators and operands, with the subroutines that it calls"
local dir = rig.scratch
expect("the UI", tv_imgui.init_v2(""), 1)
tv_nvg.init(0)
for _, name in ipairs { "subroutines_called_ten_times_seven_deep.otf", "subroutines_called_ten_times_seven_deep.pfb" } do
  local path = rig.source_path("tests/fuzz/inputs/truetype/" .. name)
  assert(os.execute(("cd '%s' && cp '%s' . && zip -q fonts.zip '%s'"):format(dir, path, name)))
  for _, case in ipairs {
    { "an atlas", function() return tv_font.create(path, 24, 256, 128) end, 0 },
    { "an atlas from an archive",
      function() return tv_font.create_from_zip(dir .. "fonts.zip", name, 24, 256, 128, 32, 256) end, 0 },
    -- The line that names the texture says why, and is the only one.
    { "a texture", function() return tv_texture.create_from_truetype_file(path, 24, 256, 128) end, 0,
      "***Texture loading failed (" .. path .. "): " .. TOO_MUCH },
    { "vector text", function() return tv_nvg.load_font("refused", path) end, nil },
    { "the UI's atlas", function()
      tv_imgui.add_font_from_file(path, 18)
      tv_imgui.rebuild_all_fonts()
    end, nil },
  } do
    rig.clear_log()
    expect(name .. " as " .. case[1], case[2](), case[3])
    expect_log(case[4] or TOO_MUCH, 1)
    expect_log("[error]", 1)
  end
end
