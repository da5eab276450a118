local WORDS = { "Vertex", "Shader", "Texture", "Camera", "Glyph", "Pixel", "Buffer", "Script" }
local time = tv_utils.get_elapsed_time()
local width, height = tv_window.getsize(0)

--- Draws the strings that a font has queued, and empties its queue.
local function draw(font)
  tv_font.update(font, 0)
  tv_texture.bind(tv_font.get_texture(font), 0)
  tv_font.render(font)
  tv_font.clear(font)
end

tv_camera.update_persp(camera, 40, width / height, 1, 100)
tv_camera.set_viewport(camera, 0, 0, width, height)
tv_camera.bind(camera)
tv_renderer.clear_color_buffer(0.06, 0.07, 0.13, 1)
tv_gpu_program.bind(program)

-- 3D. A font is an object like any other: here it is turned once for each word, and fades towards the back.
for i, word in ipairs(WORDS) do
  local angle = (i - 1) * 360 / #WORDS - 12 * time
  local front = 0.5 + 0.5 * math.cos(math.rad(angle))
  local half_width = tv_font.get_text_width(ring_font, word) / 64 / 2
  tv_object.set_euler_angles(ring_font, 0, angle, 0)
  tv_font.text_3d(ring_font, -half_width, 0, 5.4, 0.3 + 0.7 * front, 0.75, 1 - 0.7 * front, 0.15 + 0.85 * front, word)
  draw(ring_font)
end

-- 2D. Positions are pixels from the top left to the start of the baseline; this camera has that corner at its origin.
tv_camera.update_ortho(screen, 0, width, -height, 0, 1, 10)
tv_camera.set_viewport(screen, 0, 0, width, height)
tv_camera.bind(screen)

tv_font.text_2d(title_font, 40, 90, 1, 1, 1, 1, "TrueType text")
for character = 0, tv_font.get_string_num_chars(title_font, 0) - 1 do
  local wave = math.sin(3 * time - 0.6 * character)
  tv_font.set_string_char_position_offset(title_font, 0, character, 0, 4 * wave, 0, 0)
  tv_font.set_string_char_color_factor(title_font, 0, character, 0.75 + 0.25 * wave, 0.9, 1, 1)
end
draw(title_font)

tv_font.wtext_2d(body_font, 42, 130, 0.6, 0.67, 0.8, 1, "The wtext functions take UTF-8: déjà vu, Größe, señor, ½ × 3°")
tv_font.text_2d(body_font, 42, height - 32, 0.6, 0.67, 0.8, 1, "Running for ")
tv_font.text_2d_v2(body_font, 1, 0.75, 0.3, 1, ("%.1f seconds"):format(time)) -- goes on where the last string ends
draw(body_font)
