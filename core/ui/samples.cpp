#include "core/ui/samples.h"

#include <cmath>

#include "core/math/vec.h"
#include "core/ui/internal.h"
#include "core/ui/widgets/plot.h"
#include "core/ui/windows.h"

namespace tvc::imgui {
namespace {

/// Shows one of Dear ImGui's own windows, with a close button that has no lasting effect.
void show_tool(void (*window)(bool*), Caller caller = Caller::current()) {
  bool open = true;
  if (in_frame(caller)) window(&open);
}

void show_sample_curves(float dt) {
  static float phase = 0;
  const auto wave = [](int degrees) {
    return std::sin(3.14157f * degrees / 180) * 2 * std::cos(0.1f * degrees + phase);
  };
  float line[360], histogram[45];
  for (int i = 0; i < std::ssize(line); ++i) line[i] = wave(i);
  for (int i = 0; i < std::ssize(histogram); ++i) histogram[i] = wave(4 * i);
  phase += pixels(dt);
  ImGui::PlotLines("Sin plot", line, std::size(line));
  ImGui::PlotLines("Sin plot", line, std::size(line), 0, "avg 0.0", -2, 2, {0, 60});
  ImGui::PlotHistogram("Histogram", histogram, std::size(histogram), 0, nullptr, -2, 2, {0, 100});
}

void show_sample_controls() {
  static bool checked = false;
  static float value = 0, values[4] = {};
  static int letters = 1, fruit = 1;
  static char text[128] = "Hello Tarvon! Edit me...";
  constexpr const char* kLetters[] = {"AAAA", "BBBB", "CCCC", "DDDD", "EEEE", "FFFF",
                                      "GGGG", "HHHH", "IIII", "JJJJ", "KKKK"};
  constexpr const char* kFruits[] = {"Apple",  "Banana",    "Cherry",     "Kiwi",      "Mango",
                                     "Orange", "Pineapple", "Strawberry", "Watermelon"};
  constexpr float kProgress = 0.75f;

  ImGui::Button("Button");
  ImGui::SmallButton("SmallButton");
  ImGui::Checkbox("Checkbox", &checked);
  ImGui::TextUnformatted(checked ? "Checkbox: CHECKED" : "Checkbox: UNCHECKED");
  ImGui::Text("ProgressBar: %.2f", kProgress);
  ImGui::ProgressBar(kProgress, {-1, 0}, "Overlay");
  ImGui::Text("SliderFloat value: %.2f", value);
  ImGui::SliderFloat("SliderFloat", &value, 0, 1, "<%.3f>");
  ImGui::SliderFloat4("SliderFloat4", values, 0, 1, "%.3f");
  ImGui::LabelText("label", "Value");
  ImGui::Combo("combo scroll", &letters, kLetters, std::size(kLetters));
  ImGui::Text("Combobox: [%s]", kLetters[letters]);
  ImGui::ListBox("listbox\n(single select)", &fruit, kFruits, std::size(kFruits), 4);
  ImGui::Text("Listbox: [%s]", kFruits[fruit]);
  ImGui::InputText("input text", text, sizeof text);
}

void show_first_sample(float dt) {
  ImGui::TextUnformatted("Hello from Window 1!");
  ImGui::TextUnformatted("[Text] line 1");
  for (int line = 2; line <= 7; ++line) {
    const bool bulleted = line >= 6;
    if (bulleted) ImGui::Bullet();
    ImGui::TextColored(ImColor::HSV((line - 2) / 6.0f, 0.6f, 1), "[%sTextColored] line %d", bulleted ? "Bullet + " : "",
                       line);
  }
  ImGui::Separator();
  ImGui::Spacing();
  show_sample_controls();
  show_sample_curves(dt);
}

void show_sample_tree() {
  static std::string selected;
  if (ImGui::TreeNode("Trees")) {
    for (const std::string number : {"1", "2"}) {
      if (!ImGui::TreeNode(("Child " + number).c_str())) continue;
      ImGui::TreeNodeEx(("child" + number + "1").c_str(), ImGuiTreeNodeFlags_Leaf | ImGuiTreeNodeFlags_NoTreePushOnOpen,
                        "Selectable Leaf %s1", number.c_str());
      if (ImGui::IsItemClicked()) selected = "Child " + number + "1";
      ImGui::TreePop();
    }
    ImGui::TreePop();
  }
  ImGui::Text("Selected leaf: %s", selected.c_str());
}

void show_second_sample() {
  ImGui::TextUnformatted("Hello from Window 2!");
  for (int line = 1; line <= 5; ++line) {
    ImGui::Text("[Text] line %d", line);
    if (line != 2) continue;
    ImGui::SameLine();
    ImGui::TextColored({1, 1, 0, 1}, " ... 0123456789");
  }
  ImGui::Spacing();
  show_sample_tree();
  ImGui::Separator();
  ImGui::TextUnformatted("ImGui Tabs is currently disabled\n(source code not compatible with latest ImGui)");
  ImGui::Separator();
  ImGui::Spacing();
}

void end_sample() {
  ImGui::Separator();
  ImGui::Text("dear imgui, %s", ImGui::GetVersion());
  end();
}

bool begin_sample(const char* title, ImVec2 position, ImVec2 size, bool* open) {
  return begin(title, position.x, position.y, size.x, size.y, 0, ImGuiCond_FirstUseEver, ImGuiCond_FirstUseEver, open);
}

void show_sample_plots() {
  constexpr int kPoints = 61;
  static plot::Plot curves, shares;
  const plot::Style style;
  float xs[kPoints], sine[kPoints], damped[kPoints];
  for (int i = 0; i < kPoints; ++i) {
    xs[i] = i / 6.0f;
    sine[i] = std::sin(xs[i] + ImGui::GetTime());
    damped[i] = std::exp(-xs[i] / 4) * std::cos(2 * xs[i]);
  }
  ImGui::TextWrapped("Drag to pan, turn the wheel or draw a box with the right button to zoom, double click to fit.");
  if (curves.begin(ImGui::GetID("curves"), "Curves", {-1, 240}, 0, style)) {
    curves.x().setup.label = "time";
    curves.y().setup.label = "height";
    curves.shaded("shaded", {xs, sine}, {.fill_alpha = 0.3f});
    curves.bars("bars", {xs, damped}, {}, 0.1, true);
    curves.line("line", {xs, sine}, {.weight = 2});
    curves.scatter("scatter", {xs, damped}, {.marker_size = 2});
    curves.end();
  }
  if (shares.begin(ImGui::GetID("shares"), "Shares", {-1, 200}, plot::kEqualAxes | plot::kNoMouseText, style)) {
    const plot::Slice slices[] = {{"geometry", 3}, {"shading", 8}, {"interface", 1}};
    shares.pie(slices, {0, 0}, 1, "%.0f ms", 90, 1);
    shares.end();
  }
}

/// A spiral in a box, turned by dragging.
void show_space_curve() {
  static ImVec2 turn(0.6f, 0.4f);
  ImGui::TextUnformatted("Drag to turn the curve.");
  ImGui::InvisibleButton("view", ImMax(ImGui::GetContentRegionAvail(), ImVec2(50, 50)));
  if (ImGui::IsItemActive()) turn += ImGui::GetIO().MouseDelta * 0.01f;
  const ImRect view = GImGui->LastItemData.Rect;
  const auto project = [&](float x, float y, float z) {
    const ImVec2 level = ImRotate({x, z}, std::cos(turn.x), std::sin(turn.x));
    const ImVec2 tilted = ImRotate({y, level.y}, std::cos(turn.y), std::sin(turn.y));
    return view.GetCenter() + ImVec2(level.x, -tilted.x) * (0.28f * std::min(view.GetWidth(), view.GetHeight()));
  };
  const auto corner = [&](int bits) { return project(bits & 1 ? 1 : -1, bits & 2 ? 1 : -1, bits & 4 ? 1 : -1); };
  ImDrawList& list = *ImGui::GetWindowDrawList();
  for (int from = 0; from < 8; ++from) {
    for (const int bit : {1, 2, 4}) {
      if (!(from & bit)) list.AddLine(corner(from), corner(from | bit), ImGui::GetColorU32(ImGuiCol_Border));
    }
  }
  constexpr int kSteps = 300;
  for (int i = 0; i <= kSteps; ++i) {
    const float t = float(i) / kSteps;
    list.PathLineTo(project(t * std::cos(10 * kPi * t), 2 * t - 1, t * std::sin(10 * kPi * t)));
  }
  list.PathStroke(ImGui::GetColorU32(ImGuiCol_PlotHistogram), ImDrawFlags_None, 2);
}

int show_page(const char* title, ImVec2 size, bool* open, void (*contents)(), Caller caller = Caller::current()) {
  if (!in_frame(caller)) return 0;
  if (begin_sample(title, {50, 50}, size, open)) contents();
  end();
  return 1;
}

}  // namespace

void show_metrics_window() { show_tool(ImGui::ShowMetricsWindow); }
void show_stack_tool_window() { show_tool(ImGui::ShowStackToolWindow); }

void show_debug_log_window() {
  bool open = true;
  show_page("Dear ImGui Debug Log", {480, 200}, &open, [] {
    const std::vector<std::string> lines = refusals();
    if (lines.empty()) ImGui::TextDisabled("No call has been refused.");
    for (const std::string& line : lines) ImGui::TextUnformatted(line.c_str());
  });
}

void frame_show_test_window() {
  show_tool(ImGui::ShowMetricsWindow);
  show_tool(ImGui::ShowDemoWindow);
}

void frame_demo(float dt) {
  if (!in_frame()) return;
  ImVec4* colors = ImGui::GetStyle().Colors;
  colors[ImGuiCol_WindowBg] = {0.1f, 0.1f, 0.1f, 0.65f};
  colors[ImGuiCol_TitleBg] = {0.2f, 0.2f, 0.3f, 0.8f};
  colors[ImGuiCol_PlotLines] = {0, 1, 0, 1};
  bool open = true;
  if (begin_sample("Tarvon Window 1", {20, 20}, {300, 300}, &open)) show_first_sample(dt);
  end_sample();
  if (begin_sample("Tarvon Window 2", {60, 60}, {400, 300}, &open)) show_second_sample();
  end_sample();
}

int implot_show_demo_window(bool* open) { return show_page("Plot samples", {520, 530}, open, show_sample_plots); }
int implot3d_show_demo_window(bool* open) { return show_page("3D plot sample", {400, 400}, open, show_space_curve); }

}  // namespace tvc::imgui
