local b = tv_gpu_buffer

expect("refused", { b.create("STORAGE", "", 0), b.create(nil, "", 16), b.create_from_uniform_block("", 12345, 0) }, { 0, 0, 0 })

local buffer = b.create("STORAGE", "GL_DYNAMIC_COPY", 256, "")
b.bind(buffer)
b.sub_data_write_4f(buffer, 0, 1, 2, 3, 4)
b.sub_data_write_3f(buffer, 16, 5, 6, 7)
b.sub_data_write_2f(buffer, 28, 8, 9)
b.sub_data_write_1ui(buffer, 36, 0xFFFFFFFF)
b.sub_data_write_4f(buffer, 240, 1, 1, 1, 1)
b.sub_data_write_2f(buffer, 252, 2, 2)
expect("transfers", { b.sub_data_read_4f(buffer, 12) }, { 4, 5, 6, 7 })
expect("shorter ones", { b.sub_data_read_1ui(buffer, 36), b.sub_data_read_2f(buffer, 28) }, { 0xFFFFFFFF, 8, 9 })
expect("a write over the end", b.sub_data_read_1f(buffer, 252), 1)
expect("reads outside", { b.sub_data_read_1f(buffer, -4), b.sub_data_read_3f(buffer, 248) }, { 0, 0, 0, 0 })

-- Offsets count from the start of the mapped range, and stay inside it.
b.set_value_1f(buffer, 0, 100)
expect("unmapped", { b.get_value_1f(buffer, 0), b.sub_data_read_1f(buffer, 0) }, { 0, 1 })
local null, no_size = b.map(12345)
local address, size = b.map_range(buffer, 16, 16, "GL_MAP_READ_BIT GL_MAP_WRITE_BIT")
expect("mapping", { address ~= null, size, no_size }, { true, 256, 0 })
b.set_value_2f(buffer, 4, 60, 70)
for _, offset in ipairs { -4, 4, 16, 1 << 40 } do b.set_value_4f_v2(buffer, offset, 0, 0, 0, 0) end
expect("mapped values", { b.get_value_4f(buffer, 0) }, { 5, 60, 70, 8 })
expect("past the range", { b.get_value_2f(buffer, 12) }, { 0, 0 })
b.unmap(buffer)
expect("after the mapping", { b.sub_data_read_4f(buffer, 20) }, { 60, 70, 8, 9 })
dofile(rig.source_path "tests/engine/lua/graphics/mapped_ranges.lua")(buffer)

b.map(buffer, "GL_READ_WRITE")
b.set_value_4x4f(buffer, 64, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16)
expect("matrix", { b.get_value_3f(buffer, 64 + 52) }, { 14, 15, 16 })
b.unmap(buffer)

-- Counters go by index, not by byte.
local counters = b.create("ATOMIC_COUNTER", "GL_DYNAMIC_DRAW", 16, "")
local program = tv_gpu_program.create(nil, nil, nil, nil, nil, [[#version 450
  layout(local_size_x = 2) in;
  layout(binding = 1, offset = 8) uniform atomic_uint counter;
  void main() { atomicCounterIncrement(counter); }]])
b.bind(counters)
b.atomic_counter_set_value(counters, 2, 100)
b.bind_base(counters, 1)
tv_gpu_program.bind(program)
tv_gpu_program.run_compute(program, 3, 4, 5)
tv_renderer.memory_barrier("GL_BUFFER_UPDATE_BARRIER_BIT")
expect("counter", b.atomic_counter_get_value(counters, 2), 100 + 2 * 3 * 4 * 5)

-- Work groups are counted as every integer is: 2.5 is cut to 2.
for _, case in ipairs { { { 2.5, 1, 1 }, 2 * 2 }, { { 2.0, 1.9, "3" }, 2 * 2 * 3 }, { { 3, 0.5, 1 }, 0 } } do
  b.atomic_counter_set_value(counters, 2, 0)
  tv_gpu_program.run_compute(program, table.unpack(case[1]))
  tv_renderer.memory_barrier("GL_BUFFER_UPDATE_BARRIER_BIT")
  expect(table.concat(case[1], " x ") .. " work groups", b.atomic_counter_get_value(counters, 2), case[2])
end

-- Counts that 32 bits do not hold, and counts past the GPU's limit, run nothing; neither is cut to a count that runs.
local most = { tv_renderer.get_capability_4i("GL_MAX_COMPUTE_WORK_GROUP_COUNT") }
for _, case in ipairs {
  { { (1 << 32) + 2, 1, 1 }, "argument 2, 4294967298, lies outside 0 to 4294967295" },
  { { 1, (1 << 32) + 1, 1 }, "argument 3, 4294967297, lies outside 0 to 4294967295" },
  { { 1, 1, -1 }, "argument 4, -1, lies outside 0 to 4294967295" },
  { { most[1] + 1, 1, 1 }, ("%d x 1 x 1 work groups, where this GPU runs up to %d x %d x %d"):format(most[1] + 1, table.unpack(most, 1, 3)) },
  { { 1, 1, (1 << 32) - 1 }, "1 x 1 x 4294967295 work groups, where" },
} do
  b.atomic_counter_set_value(counters, 2, 0)
  tv_gpu_program.run_compute(program, table.unpack(case[1]))
  tv_renderer.memory_barrier("GL_BUFFER_UPDATE_BARRIER_BIT")
  expect(case[2], b.atomic_counter_get_value(counters, 2), 0)
  expect_log("run_compute refused: " .. case[2], 1)
end
expect("no such counter", { b.atomic_counter_get_value(counters, -1), b.atomic_counter_get_value(program, 0) }, { 0xFFFFFFFF, 0xFFFFFFFF })
expect("OpenGL errors", tv_renderer.get_opengl_error(), 0)
