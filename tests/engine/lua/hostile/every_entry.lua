-- Calls every entry of every script library with hostile arguments, live objects of every kind at hand:
--   dofile(rig.source_path "tests/engine/lua/hostile/every_entry.lua")
-- A Lua error is a fine answer; the process must live on, draw, and leave no sanitizer report. Huge sizes and counts
-- are passed too, under a memory limit (see CMakeLists.txt): an entry that grants what it should refuse fails the
-- walk instead of filling the machine's memory. The calls run in the
-- test's scratch folder, so the entries that write files write there. MISUSE_TRACE=1 writes each call, and
-- HOSTILE_ONLY=tv_utils calls only the libraries whose names contain that text.
local misuse = dofile(rig.source_path "tests/engine/lua/graphics/misuse.lua")
local shaders = dofile(rig.source_path "tests/engine/lua/graphics/shaders.lua")
assert(require("lfs").chdir(rig.scratch))

-- The entries whose job is to run a command, reach the network, sleep or quit, and those that reach other programs'
-- shared memory.
local kLeftOut = {
  tv_utils = {
    "system_exe", "sys_exec", "sys_exec_w", "shell_exe", "shell_exe_w", "shell_exe_v2", "shell_exe_v2_w",
    "process_create", "process_create_w", "open_url", "open_url_w", "curl_download_file_v1",
    "curl_download_file_in_buffer", "curl_get_file_time_and_size", "curl_get_data_v1", "check_tarvon_new_version",
    "check_for_new_version", "check_for_new_version_v2", "check_for_new_version_v3", "thread_sleep", "stop_demo",
    -- System-wide blocks, found by a small key that other programs' blocks may share, and left behind by the process.
    "shmem_create", "shmem_kill", "shmem_is_available", "shmem_map", "shmem_unmap",
  },
  tv_app = { "stop_demo" },
  -- Links that open a browser when clicked.
  tv_imgui = { "url", "text_link_open_url" },
}
local left_out = {}
for library, names in pairs(kLeftOut) do
  for _, name in ipairs(names) do
    expect_true("a left-out entry is there: " .. library .. "." .. name, _G[library][name] ~= nil)
    left_out[library .. "." .. name] = true
  end
end

local libraries = {}
for name, value in pairs(_G) do
  if name:find("^tv_") and type(value) == "table" then libraries[#libraries + 1] = name end
end
table.sort(libraries)
expect("every library is there", #libraries, 47)
local only = os.getenv("HOSTILE_ONLY")
for i = #libraries, 1, -1 do
  if only and not libraries[i]:find(only, 1, true) then table.remove(libraries, i) end
end

local HACK = rig.build_path("bin/data/fonts/Hack-Regular.ttf")

--- One live object of each kind, made anew for each library since its entries may kill them.
local function objects()
  local made = {}
  local function add(make, ...)
    local ok, id = pcall(make, ...)
    if ok and id ~= nil then made[#made + 1] = id end
  end
  add(tv_camera.create_persp, 60, 1, 1, 10)
  add(tv_mesh.create_quad, 1, 1)
  add(tv_texture.create_2d, 4, 4, 3)
  add(tv_render_target.create, 16, 16)
  add(tv_gpu_buffer.create, "STORAGE", "GL_DYNAMIC_COPY", 64, "")
  add(tv_vertex_pool.create, 4)
  add(tv_vb.create, 64, 2)
  add(tv_light.create, 0)
  add(tv_material.create)
  add(tv_polyline.create_v2, 4, 1)
  add(tv_ps.create_v2, 8, 1, 4)
  add(tv_font.create, HACK, 24, 256, 128)
  add(tv_sqlite3.db_open, "hostile.db")
  add(tv_imgui.plot_create, "plot")
  add(tv_as.create)
  -- Last, so that the entries that take addresses can be given a fresh one.
  add(tv_utils.buffer_create, 16)
  return made
end
-- A killed object, its stale pointer, and the window.
local dead = tv_mesh.create_quad(1, 1)
local dead_pointer = tv_node.getptr(dead)
tv_node.kill(dead)
local killed_texture = tv_texture.create_2d(4, 4, 3)
tv_node.kill(killed_texture)

local LONG = ("long text "):rep(10000)
-- Each value takes every place of a call.
local hostile = {
  0, dead, killed_texture, dead_pointer, -1, math.maxinteger, math.mininteger, (1 << 40) - 1, -(1 << 31),
  1e30, -1e30, 0 / 0, math.huge, -math.huge, 0.5, "", LONG, "%s%n", "text", true, {}, { { x = 1 }, {} }, print,
  io.stdout,
}
-- After a live object, as its count, offset, size or name.
local after_object = { -1, (1 << 40) - 1, math.mininteger, 0 / 0, 1e30, "", LONG, false, {} }

-- The entries that read and write memory at an address a script gives them check it against the engine's own
-- buffers and the program's mapped pages, but memory that was freed is mapped still, and writing there harms other
-- objects. They are given no stale address, and a buffer of their own that no earlier call has killed.
local function takes_raw_address(name) return name:find("buffer") or name:find("memory") end

--- Kills every node made since the node `first`: ids are handed out in order.
local function kill_since(first)
  for id = first, tv_material.create() do tv_node.kill(id) end
end

local slowest, slowest_time = nil, 0
local started = os.clock()
for _, library_name in ipairs(libraries) do
  local library = _G[library_name]
  local live = objects()
  for _, name in ipairs(misuse.names_of(library)) do
    if left_out[library_name .. "." .. name] then goto next_entry end
    local begun = os.clock()
    misuse.try(library, name)
    for _, value in ipairs(hostile) do
      if not (value == dead_pointer and takes_raw_address(name)) then
        misuse.try(library, name, value, misuse.rows(value, 11))
      end
    end
    misuse.try(library, name, "text", nil, "text", nil, -1, -1)
    if takes_raw_address(name) then live[#live] = tv_utils.buffer_create(16) end
    for _, object in ipairs(live) do
      for _, value in ipairs(after_object) do misuse.try(library, name, object, misuse.rows(value, 11)) end
      misuse.try(library, name, object, 0, 1, 2, 3, 4, 5, 6, 7)
    end
    local took = os.clock() - begun
    if took > slowest_time then slowest, slowest_time = library_name .. "." .. name, took end
    ::next_entry::
  end
  -- Whatever the calls left open or bound, and made: sizes taken from ids and huge numbers can add up to gigabytes.
  pcall(tv_gpu_buffer.unmap, live[5])
  next_frame()
  kill_since(live[1])
end
io.stderr:write(("every entry called in %.1f s of CPU; slowest %s, %.2f s\n"):format(os.clock() - started, slowest,
  slowest_time))

-- The window's states, as the calls may have left them.
next_frame()
tv_imgui.terminate()
local target = tv_render_target.create(16, 16)
tv_render_target.bind(target)
tv_renderer.bind_render_window(1)
misuse.restore_states(target)
-- A version line put before every shader of a stage.
for _, stage in ipairs { "vertex", "pixel", "geometry", "tess_control", "tess_eval", "compute", "mesh", "task" } do
  tv_gpu_program.set_glsl_version("", stage)
end
--- Calls every draw entry, and the one that traces rays, with a negative number of vertices, instances, work groups or
--- rays, or first one, in each place in turn and sound numbers in the others. Each call must be refused with one warning, before the driver sees it: run
--- this where a draw reaches the driver, with a program bound on OpenGL, in a frame's command buffer with a pipeline
--- bound on Vulkan. 0xFFFFFFFF is -1 to a 32-bit parameter.
local function negative_draws()
  local vb = tv_vb.create(64, 2)
  -- The arguments of a sound call, and the places that hold numbers of vertices, instances, work groups or rays.
  local entries = {
    tv_renderer = {
      draw_points = { { 3, 0 }, 1, 2 },
      draw_lines = { { 3, 0 }, 1, 2 },
      draw_lines_strip = { { 3, 0 }, 1, 2 },
      draw_lines_loop = { { 3, 0 }, 1, 2 },
      draw_triangles = { { 3, 0 }, 1, 2 },
      draw_primitives = { { 0, 3, 0 }, 2, 3 },
      draw_primitives_instancing = { { 0, 3, 0, 1 }, 2, 3, 4 },
      draw_mesh_tasks = { { 0, 1 }, 1, 2 },
    },
    tv_vk = { draw_mesh_tasks = { { 0, 1 }, 1, 2 }, raytracing_raytrace = { { 0, 1, 8, 8, 0, 0 }, 3, 4 } },
    tv_vb = {
      draw_points = { { vb, 3, 0 }, 2, 3 },
      draw_lines = { { vb, 3, 0, 0 }, 2, 3 },
      draw_triangles = { { vb, 3, 0, 0 }, 2, 3 },
    },
  }
  for library_name, cases in pairs(entries) do
    for _, name in ipairs(misuse.names_of(_G[library_name])) do
      if name:find("^draw_") then expect_true("a draw entry in the walk: " .. library_name .. "." .. name, cases[name]) end
    end
    for name, case in pairs(cases) do
      for place = 2, #case do
        for _, negative in ipairs { -1, -(1 << 31), 0xFFFFFFFF } do
          local arguments = { table.unpack(case[1]) }
          arguments[case[place]] = negative
          rig.clear_log()
          misuse.try(_G[library_name], name, table.unpack(arguments))
          local as_32_bits = negative & 0xFFFFFFFF
          if as_32_bits >= 1 << 31 then as_32_bits = as_32_bits - (1 << 32) end
          expect_true(("%s.%s, %d in place %d: one warning that names %d"):format(library_name, name, negative,
            case[place], as_32_bits), rig.count_log("refused: ") == 1 and rig.count_log(tostring(as_32_bits)) == 1)
        end
      end
    end
  end
  tv_vb.kill(vb)
end

return { shaders = shaders, negative_draws = negative_draws }
