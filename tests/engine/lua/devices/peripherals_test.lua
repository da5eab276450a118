dofile(rig.source_path "tests/support/stand_ins/stand_in.lua")

drive("LogitechLedSdk", tv_logiled, {
  { "set_target", { "keys" }, { 1 }, op(1, "keys") }, { "set_target", { {} }, { 1 }, op(1, nil) },
  { "set_lighting", { 1, 2, 3 }, { 1 }, op(2, 1, 2, 3) },
  { "set_key_lighting", { 9, 1, 2, 3 }, { 1 }, op(3, 9, 1, 2, 3) },
  { "set_pulse_lighting", { 1, 2, 3, 4, 5 }, { 1 }, op(4, 1, 2, 3, 4, 5) },
  { "set_flash_lighting", { 1, 2, 3, 4, 5 }, { 0 }, op(5, 1, 2, 3, 4, 5):gives(0) },
  { "stop_effects", {}, { 1 }, op(6) },
})

local cases = {}
for kind, first in pairs { mb = 1, gpu = 5 } do
  table.move({
    { "get_num_" .. kind .. "_light_ctrl", {}, { 2 }, op(first):gives(2) },
    { "get_" .. kind .. "_light_ctrl_num_leds", { 1 }, { 30 }, op(first + 1, 1):gives(30) },
    { "set_" .. kind .. "_mode", { 1, 4 }, {}, op(first + 2, 1, 4) },
    { "set_" .. kind .. "_led_color", { 1, 3, 255, 128, 300 }, {}, op(first + 3, 1, 3, record("BBB", 255, 128, 44)) },
  }, 1, 4, #cases + 1, cases)
end
drive("DravikHalorSdk", tv_dravik_halor, cases)

drive("LeapMotion", tv_leap, {
  -- The file is there from here on, but only some entries load it.
  { "get_num_hands", {}, { -1 }, absent = { -1 } },
  { "is_connected", {}, { 1 }, op(1) },
  { "update", {}, {}, op(2) },
  { "get_num_devices", {}, { 2 }, op(3):gives(2), absent = { -1 } },
  { "get_device_name", { 1 }, { "desk" }, op(4, 1, out "desk") },
  { "get_num_hands", {}, { 2 }, op(5):gives(2), absent = { -1 } },
  { "get_num_fingers", { 1 }, { 5 }, op(6, 1):gives(5), absent = { -1 } },
  { "get_hand_palm_position", { 1 }, { 1, 2, 3 }, op(7, 1, out(1, 2, 3)) },
  { "get_hand_palm_normal", { 1 }, { 4, 5, 6 }, op(8, 1, out(4, 5, 6)) },
  { "get_hand_palm_angles", { 1 }, { 7, 8, 9 }, op(9, 1, out(7), out(8), out(9)) },
  { "get_finger_bone_position", { 1, 2, 3 }, { 1, 2, 3, 5, 6, 7 }, op(10, 1, 2, 3, out(1, 2, 3, 4), out(5, 6, 7, 8)) },
  { "get_finger_bone_direction", { 1, 2, 3 }, { 0, 1, 0 }, op(16, 1, 2, 3, out(0, 1, 0, 9)) },
})

expect("the device count alone is a float", { math.type(tv_leap.get_num_devices()), math.type(tv_leap.get_num_hands()),
  math.type(tv_leap.get_num_fingers(1)) }, { "float", "integer", "integer" })

-- Hardware and tools that Linux desktops do not have: each entry pushes its zeros, of the stated kind, or nothing.
local function kinds(...)
  local all = table.pack(...)
  for i = 1, all.n do all[i] = math.type(all[i]) or all[i] end
  all.n = nil
  return all
end
local float, int = "float", "integer"
local function readings(library, cases)
  for _, case in ipairs(cases) do
    expect(case[1], kinds(library[case[1]](table.unpack(case[2]))), case[3])
  end
end
local gpu_readings = {
  { "connect", { "MAHM" }, { int } }, { "connect", { "EPHM" }, { int } }, { "connect", { 5 }, { int } },
  { "connect", {}, { int } }, { "read_gpu_data", { "" }, { int } }, { "read_gpu_data", { {} }, { int } },
  { "disconnect", {}, {} }, { "get_num_gpus", {}, { int } }, { "get_gpu_name", { 0 }, { "" } },
  { "get_all_limiting_policies", { 0 }, { int, int, int, int } },
  { "get_cpu_temperature_and_usage", { 3 }, { float, float } },
}
for _, reading in ipairs { "core_clock", "core_temperature", "core_usage", "mem_temperature", "mem_usage", "mem_clock",
  "power", "vrm_temperature" } do
  gpu_readings[#gpu_readings + 1] = { "get_gpu_" .. reading, { 0 }, { float } }
end
readings(tv_rivatuner, gpu_readings)
expect("every reading is 0", { tv_rivatuner.get_gpu_core_clock(0), tv_rivatuner.get_cpu_temperature_and_usage(0) }, { 0, 0, 0 })
expect("no connection", tv_rivatuner.connect "EPHM", 0)

local board = {
  { "gpio_analog_read", { 1 }, { float } }, { "gpio_digital_read", { 17 }, { float } },
  { "gpio_get_alt", { 1 }, { int } }, { "gpio_get_board_info", {}, { "", "", "", int } },
  { "gpio_phys_pin_to_gpio", { 3 }, { int } }, { "gpio_wpi_pin_to_gpio", { 3 }, { int } },
  { "rgbmatrix_get_luminance_correct", {}, { int } }, { "rgbmatrix_get_num_pixels", {}, { int, int } },
  { "rgbmatrix_get_pwmbits", {}, { int } }, { "rgbmatrix_init", { 32, 1 }, { int } },
  { "rgbmatrix_init_v2", { 32, 1, 1, "regular" }, { int } },
}
for _, write in ipairs { { "gpio_analog_write", 1, 2 }, { "gpio_digital_write", 1, 1 }, { "gpio_digital_write_byte", 7 },
  { "gpio_init", 0 }, { "gpio_pwm_tone_write", 1, 440 }, { "gpio_pwm_write", 1, 2 }, { "gpio_set_gpio_clock", 1, 2 },
  { "gpio_set_pin_mode", 1, 1 }, { "gpio_set_pin_mode_alt", 1, 4 }, { "gpio_set_pad_drive", 0, 7 },
  { "gpio_set_pull_up_down_control", 1, 2 }, { "gpio_set_pmw_clock", 2 }, { "gpio_set_pwm_mode", 0 },
  { "gpio_set_pwm_range", -1 }, { "rgbmatrix_fill_u8", 300, -1, 255.9 }, { "rgbmatrix_fill_f32", 0.5, 0.5, 0.5 },
  { "rgbmatrix_set_luminance_correct", 1 }, { "rgbmatrix_set_pixel_f32", 0, 0, 1, 1, 1 },
  { "rgbmatrix_set_pixel_u8", 0, 0, 300, 0, 0 }, { "rgbmatrix_set_pwmbits", 11 }, { "rgbmatrix_terminate" } } do
  board[#board + 1] = { write[1], { table.unpack(write, 2) }, {} }
end
readings(tv_rpi, board)
expect("every reading is 0", { tv_rpi.gpio_analog_read(1), tv_rpi.rgbmatrix_init(32, 1), tv_rpi.rgbmatrix_get_num_pixels() },
  { 0, 0, 0, 0 })
expect("monitoring", { tv_rivatuner.connect "MAHM", tv_rivatuner.get_num_gpus(), tv_rivatuner.get_gpu_name(0) }, { 0, 0, "" })
expect("limits", { tv_rivatuner.get_all_limiting_policies(0) }, { 0, 0, 0, 0 })
expect("board", { tv_rpi.gpio_get_board_info() }, { "", "", "", 0 })
