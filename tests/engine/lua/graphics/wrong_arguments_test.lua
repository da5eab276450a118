-- Every entry of the scene-object libraries, called with ids that name nothing, a killed object or an object of
-- another kind, with arguments missing, and with negative, huge or undefined counts and offsets. None may end the
-- program, and a call through a wrong id must leave every object as it was.

local stage = dofile(rig.source_path("tests/engine/lua/graphics/stage.lua"))

--- The id of a killed object, and the pointer that it had.
local function killed(id)
  local pointer = tv_node.getptr(id)
  tv_node.kill(id)
  return id, pointer
end

local kinds = {
  mesh = function() return stage.square(4, stage.red) end,
  camera = function() return tv_camera.create_ortho(-1, 1, -1, 1, -1, 1) end,
  light = function() return tv_light.create(0) end,
  material = function() return tv_material.create() end,
  polyline = function()
    local line = tv_polyline.create_v2(4, 1)
    tv_polyline.set_vertex_position(line, 0, 1, 2, 3, 1)
    return line
  end,
  particles = function() return tv_ps.create_v2(8, 1, 4) end,
}

-- Each library with the kind of object its entries act on and an id of another kind.
local libraries = {
  { "tv_node", "mesh" },
  { "tv_object", "mesh", other = "material" },
  { "tv_mesh", "mesh", other = "camera" },
  { "tv_camera", "camera", other = "mesh" },
  { "tv_light", "light", other = "mesh" },
  { "tv_material", "material", other = "mesh" },
  { "tv_polyline", "polyline", other = "mesh" },
  { "tv_ps", "particles", other = "mesh" },
  { "tv_model", "mesh", other = "camera" },
  { "tv_skybox", "mesh", other = "camera" },
}

-- What the getters tell of an object; a getter of another kind gives the same zeros before and after.
local probes = {
  { tv_object.get_position }, { tv_object.get_orientation }, { tv_object.get_scale }, { tv_object.get_num_vertices },
  { tv_object.get_num_faces }, { tv_object.get_num_materials }, { tv_node.get_name }, { tv_node.get_num_children },
  { tv_node.get_render_state }, { tv_node.get_children_render_state }, { tv_mesh.get_vertex_position, 0 },
  { tv_mesh.get_vertex_color, 0 }, { tv_mesh.get_face_vertex_indices, 0 }, { tv_polyline.get_vertex_position, 0 },
  { tv_light.get_diffuse }, { tv_material.get_diffuse }, { tv_material.get_opacity }, { tv_camera.get_position },
  { tv_camera.get_fov }, { tv_ps.get_num_alive_particles },
}
local function state(id)
  local values = {}
  for _, probe in ipairs(probes) do
    local got = table.pack(pcall(probe[1], id, table.unpack(probe, 2)))
    for i = 1, got.n do values[#values + 1] = tostring(got[i]) end
  end
  return table.concat(values, " ")
end

local function sorted_names(library)
  local names = {}
  for name in pairs(_G[library]) do names[#names + 1] = name end
  table.sort(names)
  return names
end

local kHuge, kNaN = 1 << 62, 0 / 0
local function filled(first, value, second)
  return { first, second or value, value, value, value, value, value, value, value, value, value }
end

for _, library in ipairs(libraries) do
  local name, kind = library[1], kinds[library[2]]
  local watched = { kind() }
  if library.other then watched[#watched + 1] = kinds[library.other]() end
  local gone, gone_pointer = killed(kind())
  -- Ids, and pointers for the pointer forms.
  local wrong = { 0, -1, 1 << 40, gone, gone_pointer, io.stdout, tv_node.getptr(watched[2]), watched[2] }
  next_frame()
  local before = {}
  for i, id in ipairs(watched) do before[i] = state(id) end

  for _, entry in ipairs(sorted_names(name)) do
    local call = _G[name][entry]
    pcall(call)
    for _, id in ipairs(wrong) do
      for _, arguments in ipairs { filled(id, 1), filled(id, -1), filled(id, kHuge), { id, 0, 2, { { x = 1 }, {} } } } do
        pcall(call, table.unpack(arguments))
      end
    end
  end
  next_frame()
  for i, id in ipairs(watched) do expect(name .. ": a wrong id changes nothing " .. i, state(id), before[i]) end

  -- With an object of the right kind, counts and offsets that lie outside it, and a second id that is wrong. The
  -- creators, which would read the ids as counts, had their share above.
  for _, entry in ipairs(sorted_names(name)) do
    local call = _G[name][entry]
    if entry:find("^create") then goto next_entry end
    for _, value in ipairs { -1, kHuge, math.maxinteger, math.mininteger, -1e300, kNaN, math.huge } do
      pcall(call, table.unpack(filled(kind(), value)))
      pcall(call, table.unpack(filled(kind(), value, gone)))
      pcall(call, kind(), 0, value, { { x = 1 } })
    end
    pcall(call, kind(), watched[2], 1, 1, 1, 1)
    pcall(call, tv_node.getptr(kind()), gone_pointer, 1, 1, 1, 1)
    ::next_entry::
  end
  next_frame()
  expect(name .. ": the program goes on", tv_object.get_num_vertices(stage.square(4, stage.red)), 4)
end
