program = tv_node.getid("rings")
quad = tv_mesh.create_quad(2, 2)
layers = 24

-- The heads-up display calls this function inside its options window.
function demo_osi_imgui()
  -- Scores can be compared only when everybody draws the same.
  if tv_app.get_data_str128("run_mode") == "benchmark" then
    tv_imgui.text(layers .. " layers")
  else
    layers = math.floor(tv_imgui.slider_1f("Layers", layers, 1, 500, 1))
  end
end

-- A scene that takes long to load says "loading" first: the clock of a benchmark starts only now.
tv_app.set_data_str("qz_scene_status", "initialization_done")
