-- window: renderer_type="Vulkan2"
-- Large and late requests in a Vulkan window (see gpu_requests.lua), and GPU buffers, which take host memory here
-- and so can be asked for beyond the heap that holds it.
dofile(rig.source_path "tests/engine/lua/hostile/gpu_requests.lua")
local b = tv_gpu_buffer

expect("one heap", tv_renderer.vk_gpu_get_num_memory_heaps(0), 1)
local heap = tv_renderer.vk_gpu_get_heap_size(0, 0) << 20
-- A size beyond 32 bits is refused as the script gave it, and one beyond the heap by the heap.
for _, case in ipairs {
  { -1, "tv_gpu_buffer.create refused: argument 3, -1, lies outside 0 to 4294967295" },
  { (1 << 40) - 1, "tv_gpu_buffer.create refused: argument 3, 1099511627775," },
  { 1e30, "tv_gpu_buffer.create refused: argument 3, 9223372036854775807," },
  { heap + 1, ("GPU buffer of %d bytes refused: 0 of the %d bytes"):format(heap + 1, heap) },
} do
  rig.clear_log()
  for _ = 1, 3 do expect("larger than the heap: " .. case[1], b.create("STORAGE", "", case[1], ""), 0) end
  expect_log(case[2], 3)
end

rig.clear_log()
expect("a storage image beyond 32 bits", tv_vk.storage_image_create((1 << 32) + 32, 32, 3), 0)
expect_log("tv_vk.storage_image_create refused: argument 1, 4294967328,", 1)

-- Half the heap and a little more fits once; freeing it makes room again.
local half = heap // 2 + (1 << 20)
local first = b.create("STORAGE", "", half, "")
expect_true("half the heap", first ~= 0)
rig.clear_log()
expect("past the heap with what is granted", b.create("UNIFORM", "", half, ""), 0)
expect_log(("GPU buffer of %d bytes refused: %d of the %d bytes"):format(half, half, heap), 1)
tv_node.kill(first)
local second = b.create("STORAGE", "", half, "")
expect_true("room again", second ~= 0)
b.sub_data_write_1ui(second, half - 4, 0x12345678)
expect("the last bytes", b.sub_data_read_1ui(second, half - 4), 0x12345678)
tv_node.kill(second)
