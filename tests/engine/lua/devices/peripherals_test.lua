dofile(rig.source_path "tests/support/stand_ins/stand_in.lua")

drive("LogitechLedSdk", tv_logiled, {
  { "set_target", { "keys" }, { 1 }, op(1, "keys") },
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

-- Hardware and tools that Linux desktops do not have.
expect("monitoring", { tv_rivatuner.connect "MAHM", tv_rivatuner.get_num_gpus(), tv_rivatuner.get_gpu_name(0) }, { 0, 0, "" })
expect("limits", { tv_rivatuner.get_all_limiting_policies(0) }, { 0, 0, 0, 0 })
expect("board", { tv_rpi.gpio_get_board_info() }, { "", "", "", 0 })
expect("pins read as floats", math.type(tv_rpi.gpio_digital_read(17)), "float")
