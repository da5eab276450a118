local vg = tv_nvg
local WIDTH, HEIGHT = 1000, 620 -- The picture's own units: y grows downwards.
local HOLE = 2
local LEFT, TOP = 1, 8
local time = tv_utils.get_elapsed_time()

local function draw_sky()
  vg.begin_path()
  vg.rect(0, 0, WIDTH, HEIGHT)
  vg.fill_paint_linear_gradient(0, 0, 0, 440, 0.07, 0.09, 0.25, 1, 0.96, 0.5, 0.36, 1)
  -- A path can be filled again: this is the glow of the sun.
  vg.fill_paint_radial_gradient(330, 370, 40, 300, 1, 0.85, 0.5, 0.6, 1, 0.85, 0.5, 0)
  vg.begin_path()
  vg.circle(330, 370, 58)
  vg.fill_color(1, 0.95, 0.75, 1)

  for _, star in ipairs(stars) do
    vg.begin_path()
    vg.circle(star.x, star.y, 1.3)
    vg.fill_color(1, 1, 1, (0.65 + 0.35 * math.sin(2 * time + star.phase)) * (1 - star.y / 300))
  end
end

-- `heights` are evenly spread from left to right, and joined by curves.
local function draw_hills(heights, r, g, b)
  local step = WIDTH / (#heights - 1)
  vg.begin_path()
  vg.move_to(0, heights[1])
  for i = 2, #heights do
    local x = (i - 1) * step
    vg.bezier_to(x - step / 2, heights[i - 1], x - step / 2, heights[i], x, heights[i])
  end
  vg.line_to(WIDTH, HEIGHT)
  vg.line_to(0, HEIGHT)
  vg.fill_paint_linear_gradient(0, 350, 0, HEIGHT, r, g, b, 1, r / 2, g / 2, b / 2, 1)
end

local function draw_windmill(x, y)
  vg.save()
  vg.translate(x, y)
  vg.begin_path()
  vg.move_to(-62, 230)
  vg.line_to(-32, 0)
  vg.bezier_to(-32, -45, 32, -45, 32, 0)
  vg.line_to(62, 230)
  vg.rounded_rect(-9, 90, 18, 32, 9)
  vg.path_winding(HOLE) -- The sky shows through the window.
  vg.fill_color(0.08, 0.06, 0.15, 1)

  vg.rotate(0.5 * time)
  for _ = 1, 4 do
    vg.rotate(math.pi / 2)
    vg.begin_path()
    vg.move_to(0, 0)
    vg.line_to(180, 0)
    for slat = 0, 5 do vg.rect(48 + 22 * slat, 0, 22, 36) end
    vg.fill_color(1, 0.85, 0.7, 0.25)
    vg.stroke(0.08, 0.06, 0.15, 1, 3)
  end
  vg.restore()
end

local function draw_title(x, y, title)
  vg.font_params(34, "sans-bold", 0)
  vg.text_params(LEFT + TOP, 1, 1)
  local left, top, right, bottom = vg.text_bounds(x, y, title)
  local card_x, card_y, width, height = left - 20, top - 12, right - left + 40, bottom - top + 50

  vg.begin_path()
  vg.rect(card_x - 30, card_y - 30, width + 60, height + 60)
  vg.fill_paint_box_gradient(card_x, card_y + 6, width, height, 14, 24, 0, 0, 0, 0.5, 0, 0, 0, 0)
  vg.begin_path()
  vg.rounded_rect(card_x, card_y, width, height, 12)
  vg.fill_color(0.25, 0.22, 0.45, 0.7)
  vg.stroke(1, 1, 1, 0.25, 1)

  vg.text_draw(34, "sans-bold", LEFT + TOP, 1, 0.95, 0.85, 1, x, y, title)
  vg.text_draw(15, "sans", LEFT + TOP, 1, 1, 1, 0.7, x, bottom + 4, "paths, holes, gradients and text")
end

tv_renderer.clear_color_depth_buffers(0, 0, 0, 1, 1)

-- Fit the picture into the middle of the window.
local width, height = tv_window.getsize(0)
local zoom = math.min(width / WIDTH, height / HEIGHT)
vg.begin_frame(width, height, 1)
vg.translate((width - zoom * WIDTH) / 2, (height - zoom * HEIGHT) / 2)
vg.scale(zoom, zoom)

draw_sky()
draw_hills({370, 420, 395, 430, 400, 440}, 0.55, 0.27, 0.42)
draw_hills({480, 440, 490, 460, 470}, 0.3, 0.16, 0.34)
draw_windmill(720, 290)
draw_hills({540, 565, 500, 530}, 0.12, 0.09, 0.22)
draw_title(60, 52, "Windmill at dusk")

vg.end_frame() -- Nothing is drawn before this.
