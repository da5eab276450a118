tv_imgui.init_v2("") -- An empty name keeps no settings file.

-- Widgets keep nothing: each is given its value and answers the new one, so the values live here.
spring = {stiffness = 30, damping = 0.4, position = 1, speed = 0, time = 0}
paused = 0
background = {0.10, 0.12, 0.16}

styles = {"dark", "light", "classic", "light_green", "selvane", "sorrel", "murvit", "fromhue", "cherry", "dark2", "corporate_grey"}
style = 0
style_box = tv_imgui.combo_box_create("style")
for _, name in ipairs(styles) do tv_imgui.combo_box_add_item(style_box, name) end

-- Series with a capacity keep only their latest points: here, ten seconds' worth.
STEP = 1 / 100
positions = tv_imgui.implot_create_dataplot(1000)
energies = tv_imgui.implot_create_dataplot(1000)
orbit = tv_imgui.implot_create_dataplot(300)
