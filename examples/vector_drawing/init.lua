local ANTIALIASED = 1
tv_nvg.init(ANTIALIASED)

-- The faces "sans" and "sans-bold" are always there. tv_nvg.load_font(name, path) adds others.

stars = {}
math.randomseed(7)
for i = 1, 70 do
  stars[i] = {x = math.random(0, 1000), y = 300 * math.random() ^ 2, phase = 6 * math.random()}
end
