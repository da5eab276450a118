// A frame of the code editor with a long text, against one with a text that just fills the view.

#include "bench/ratios.h"
#include "tests/support/recording_renderer.h"
#include "tests/support/ui_user.h"

namespace {

namespace ui = tvc::imgui;

void editor_frame(benchmark::State& state) {
  test::RecordingRenderer renderer;
  test::UiUser user(&renderer);
  std::string text;
  for (int line = 0; line < state.range(); ++line) text += "vec3 c = mix(a, b, 0.5); /* half */\n";
  const int editor = ui::color_text_editor_create();
  ui::color_text_editor_set_language(editor, "glsl");
  ui::color_text_editor_set_text(editor, text.c_str());
  user.show([&] { ui::color_text_editor_render(editor, "code", 0, 0, false); });
  user.click({200, 200});
  user.press(tvc::KC_END, tvc::KC_LCONTROL);
  for (auto _ : state) user.frames();
}
BENCHMARK(editor_frame)->Arg(30)->Arg(10000)->Unit(benchmark::kMicrosecond);

const bench::Target kLongText("Showing the end of 10,000 lines", "editor_frame/10000", "editor_frame/30", 1.2);

}  // namespace
