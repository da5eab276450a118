-- window: width="80" height="40"
local UNKNOWN = 987654

expect("size", {tv_window.getsize(0)}, {80, 40})
expect("unknown window", {tv_window.get_size(UNKNOWN)}, {0, 0})
expect("its screen is the default one", {tv_window.get_screen_size(UNKNOWN)}, {tv_window.get_screen_size(0)})
expect_true("screen", tv_window.get_screen_size(0) > 80)

tv_window.update_size(0, 50, 30)
tv_window.update_size(0, -1, 30)
expect("updated size", {tv_window.getsize(0)}, {50, 30})
expect("declared size", {tv_window.get_size_xml(0)}, {80, 40})
for _, size in ipairs {{0, 10}, {10, 0}, {-5, 10}, {65536, 10}} do
  expect("impossible resize", tv_utils.window_resize(0, size[1], size[2]), 0)
end
expect("resize", {tv_utils.window_resize(0, 60, 20), tv_window.getsize(0)}, {1, 60, 20})

for _, signal in ipairs {3, 0, 5} do tv_window.post_signal(0, signal) end
expect("signals", {tv_window.peek_signal(0), tv_window.get_signal(0), tv_window.get_signal(0), tv_window.get_signal(0)},
       {3, 3, 5, 0})

tv_window.timer_reset(0)
require("socket.core").sleep(0.05)
local seconds = tv_window.timer_get_seconds(UNKNOWN)
expect_true("the timer is the script's own", seconds >= 0.05 and seconds < 30, seconds)
expect_true("milliseconds", tv_window.timer_get_milliseconds(0) >= 999 * seconds)

expect("joysticks", {tv_input.joystick_get_status(1), tv_input.joystick_get_status(2),
                     tv_input.joystick_get_button_state(0, 3), tv_input.joystick_get_button_state(0, 4)}, {0, -1, 0, -1})
expect("no joystick position, and none to set up here",
       {{tv_input.joystick_get_position(2)}, tv_input.joystick_get_num_supported(), tv_input.joystick_init_di(),
        tv_input.joystick_poll_di(), tv_input.joystick_terminate_di()}, {{0, 0, 0}, 0, 0, 0, 0})
expect("keys out of range", {tv_input.keyboard_is_key_down(-1), tv_window.keyboard_is_key_down_raw(0, 1 << 30)}, {0, 0})
