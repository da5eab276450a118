local BLEND_SOURCE_ALPHA, BLEND_ONE_MINUS_SOURCE_ALPHA = 2, 5

--- Bakes a built-in font into an atlas that is `side` pixels wide and high. tv_font.create takes a file instead.
local function load_font(name, pixel_height, side)
  local font = tv_font.create_v2(name, pixel_height, side, side)
  tv_font.build_texture(font, 0)
  return font
end

title_font = load_font("roboto_bold", 64, 1024)
body_font = load_font("roboto_medium", 22, 512)
ring_font = load_font("timeless_bold", 64, 1024)
tv_font.set_scale(ring_font, 1 / 64) -- letters about one unit high

program = tv_node.getid("glyphs")
screen = tv_camera.create_ortho(0, 1, -1, 0, 1, 10)
tv_camera.set_position(screen, 0, 0, 5)
tv_camera.set_lookat(screen, 0, 0, 0)
camera = tv_camera.create_persp(40, 16 / 9, 1, 100)
tv_camera.set_position(camera, 0, 5, 13)
tv_camera.set_lookat(camera, 0, 0.2, 0)

tv_renderer.set_depth_test_state(0)
tv_renderer.set_blending_state(1)
tv_renderer.set_blending_factors(BLEND_SOURCE_ALPHA, BLEND_ONE_MINUS_SOURCE_ALPHA)
