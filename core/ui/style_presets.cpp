// The named looks. Each is a palette of a few colours, spread over the style by role, and a handful of exceptions.

#include <initializer_list>

#include "core/ui/internal.h"
#include "core/ui/records.h"
#include "core/ui/style.h"

namespace tvc::imgui {
namespace {

ImVec4 grey(float value, float alpha = 1) { return {value, value, value, alpha}; }
ImVec4 faded(ImVec4 color, float alpha) { return {color.x, color.y, color.z, alpha}; }

void paint(std::initializer_list<std::pair<ImGuiCol, ImVec4>> colors) {
  for (const auto& [index, color] : colors) ImGui::GetStyle().Colors[index] = color;
}

/// The three colours of something that reacts to the mouse.
struct States {
  ImVec4 idle, hovered, active;
};

/// Dear ImGui keeps such colours next to each other, in this order.
void paint(ImGuiCol idle, const States& states) {
  paint({{idle, states.idle}, {idle + 1, states.hovered}, {idle + 2, states.active}});
}

struct Palette {
  ImVec4 text, window, panel, border, title, title_active, mark;
  States frame, button, header, grab;
};

/// The 30 colours that every preset has.
void paint_basics(const Palette& p) {
  paint({{ImGuiCol_Text, p.text},
         {ImGuiCol_WindowBg, p.window},
         {ImGuiCol_ChildBg, faded(p.panel, 0.3f)},
         {ImGuiCol_PopupBg, faded(p.panel, 0.98f)},
         {ImGuiCol_Border, p.border},
         {ImGuiCol_BorderShadow, grey(0, 0)},
         {ImGuiCol_TitleBg, p.title},
         {ImGuiCol_TitleBgActive, p.title_active},
         {ImGuiCol_TitleBgCollapsed, faded(p.title, 0.75f)},
         {ImGuiCol_MenuBarBg, p.panel},
         {ImGuiCol_ScrollbarBg, p.panel},
         {ImGuiCol_CheckMark, p.mark},
         {ImGuiCol_SliderGrab, p.grab.idle},
         {ImGuiCol_SliderGrabActive, p.grab.active},
         {ImGuiCol_PlotLines, faded(p.text, 0.63f)},
         {ImGuiCol_PlotLinesHovered, p.mark},
         {ImGuiCol_PlotHistogram, p.grab.hovered},
         {ImGuiCol_PlotHistogramHovered, p.mark}});
  paint(ImGuiCol_FrameBg, p.frame);
  paint(ImGuiCol_Button, p.button);
  paint(ImGuiCol_Header, p.header);
  paint(ImGuiCol_ScrollbarGrab, p.grab);
}

/// The basics and six more.
void paint_common(const Palette& p) {
  paint_basics(p);
  paint({{ImGuiCol_TextDisabled, faded(p.text, 0.45f)},
         {ImGuiCol_TextSelectedBg, faded(p.mark, 0.35f)},
         {ImGuiCol_ModalWindowDimBg, grey(0.2f, 0.35f)}});
  paint(ImGuiCol_ResizeGrip, {faded(p.grab.idle, 0.3f), p.grab.hovered, p.grab.active});
}

/// Six colours for separators, dropping and keyboard navigation.
void paint_guides(const Palette& p) {
  paint(ImGuiCol_Separator, {p.border, p.grab.hovered, p.grab.active});
  paint({{ImGuiCol_DragDropTarget, p.mark},
         {ImGuiCol_NavHighlight, p.mark},
         {ImGuiCol_NavWindowingHighlight, faded(p.text, 0.7f)}});
}

/// All colours but those of tables.
void paint_all(const Palette& p) {
  paint_common(p);
  paint_guides(p);
  paint(ImGuiCol_Tab, {p.title, p.header.hovered, p.header.active});
  paint({{ImGuiCol_TabUnfocused, p.title},
         {ImGuiCol_TabUnfocusedActive, p.header.idle},
         {ImGuiCol_NavWindowingDimBg, grey(0.8f, 0.2f)}});
}

template <void (*Colors)(ImGuiStyle*)>
void built_in_style() {
  Colors(nullptr);
  reset_added_colors();
}

constexpr std::pair<std::string_view, void (*)()> kPresets[] = {
    {"classic", built_in_style<ImGui::StyleColorsClassic>},
    {"dark", built_in_style<ImGui::StyleColorsDark>},
    {"light", built_in_style<ImGui::StyleColorsLight>},
    {"light_green", style_light_green},
    {"selvane", style_selvane},
    {"sorrel", style_sorrel},
    {"murvit", style_murvit},
    {"fromhue", style_fromhue},
    {"cherry", style_cherry},
    {"dark2", style_dark2},
    {"corporate_grey", style_corporate_grey},
};

}  // namespace

void set_style_colors(const char* name) {
  const auto* preset = find_named(kPresets, name);
  if (preset && ready()) (*preset)();
}

void style_light_green() {
  if (!ready()) return;
  ImGuiStyle& s = ImGui::GetStyle();
  s.Alpha = 1;
  s.WindowRounding = s.ChildRounding = s.GrabRounding = 2;
  s.FrameRounding = s.ScrollbarRounding = 3;
  s.FramePadding = {6, 4};
  s.ItemSpacing = {10, 4};
  s.IndentSpacing = 22;
  s.ScrollbarSize = 16;
  s.AntiAliasedLines = s.AntiAliasedFill = true;

  const ImVec4 sage(0.71f, 0.78f, 0.69f, 1), moss(0.47f, 0.61f, 0.46f, 1), pine(0.184f, 0.407f, 0.193f, 1);
  const Palette palette{.text = grey(0),
                        .window = grey(0.86f),
                        .panel = grey(0.92f),
                        .border = grey(0.4f, 0.45f),
                        .title = grey(0.78f),
                        .title_active = sage,
                        .mark = pine,
                        .frame = {grey(0.97f), faded(sage, 0.6f), sage},
                        .button = {faded(sage, 0.4f), sage, moss},
                        .header = {faded(sage, 0.7f), sage, moss},
                        .grab = {faded(moss, 0.7f), moss, pine}};
  paint_common(palette);
  paint_guides(palette);
}

void style_selvane() {
  if (!ready()) return;
  ImGuiStyle& s = ImGui::GetStyle();
  s.WindowPadding = {2.5f, 4};
  s.WindowRounding = s.WindowBorderSize = s.FrameRounding = s.ScrollbarRounding = s.GrabRounding = 0;
  s.PopupBorderSize = s.FrameBorderSize = 1;
  s.FramePadding = s.ItemSpacing = s.ItemInnerSpacing = {5, 4};
  s.IndentSpacing = s.ScrollbarSize = 20;
  s.GrabMinSize = 5;
  s.DisplaySafeAreaPadding = {0, 0};

  const ImVec4 blue(0, 0.47f, 0.84f, 1);
  paint_basics({.text = grey(0.1f),
                .window = grey(0.95f),
                .panel = grey(0.98f),
                .border = grey(0.62f),
                .title = grey(0.88f),
                .title_active = {0.74f, 0.85f, 0.95f, 1},
                .mark = blue,
                .frame = {grey(1), faded(blue, 0.12f), faded(blue, 0.25f)},
                .button = {grey(0.87f), faded(blue, 0.2f), blue},
                .header = {grey(0.87f), faded(blue, 0.2f), faded(blue, 0.5f)},
                .grab = {grey(0.68f), faded(blue, 0.6f), blue}});
}

void style_sorrel() {
  if (!ready()) return;
  ImGuiStyle& s = ImGui::GetStyle();
  s.WindowRounding = s.GrabRounding = 0;
  s.WindowTitleAlign = {0.5f, 0.5f};
  s.FrameRounding = s.ScrollbarRounding = 3;

  const States raised{grey(0.36f), grey(0.43f), grey(0.3f)};
  paint_common({.text = grey(0.73f),
                .window = grey(0.26f, 0.95f),
                .panel = grey(0.21f),
                .border = grey(0.13f),
                .title = grey(0.2f),
                .title_active = grey(0.34f),
                .mark = grey(0.85f),
                .frame = {grey(0.16f), grey(0.19f), grey(0.12f)},
                .button = raised,
                .header = raised,
                .grab = {grey(0.42f), grey(0.5f), grey(0.62f)}});
  paint({{ImGuiCol_TextSelectedBg, {0.32f, 0.52f, 0.65f, 1}}});
}

void style_murvit() {
  if (!ready()) return;
  ImGuiStyle& s = ImGui::GetStyle();
  s.WindowPadding = {15, 15};
  s.WindowRounding = s.GrabMinSize = 5;
  s.FramePadding = {5, 5};
  s.FrameRounding = 4;
  s.ItemSpacing = {12, 8};
  s.ItemInnerSpacing = {8, 6};
  s.IndentSpacing = 25;
  s.ScrollbarSize = 15;
  s.ScrollbarRounding = 9;
  s.GrabRounding = 3;

  const ImVec4 well(0.1f, 0.09f, 0.12f, 1), dusk(0.24f, 0.23f, 0.29f, 1), violet(0.39f, 0.35f, 0.53f, 1);
  const States raised{{0.15f, 0.14f, 0.19f, 1}, dusk, violet};
  paint_common({.text = {0.8f, 0.8f, 0.83f, 1},
                .window = {0.06f, 0.05f, 0.07f, 1},
                .panel = well,
                .border = dusk,
                .title = well,
                .title_active = raised.idle,
                .mark = {0.68f, 0.63f, 0.88f, 1},
                .frame = {well, dusk, raised.idle},
                .button = raised,
                .header = raised,
                .grab = {faded(violet, 0.7f), violet, {0.55f, 0.5f, 0.72f, 1}}});
  paint({{ImGuiCol_PlotLinesHovered, {0.25f, 1, 0, 1}}});
}

void style_fromhue() {
  if (!ready()) return;
  const auto base = [](float saturation, float value) {
    return [=](float alpha) -> ImVec4 { return ImColor::HSV(140 / 255.0f, saturation / 255, value / 255, alpha); };
  };
  const auto text = base(20, 235), main = base(180, 161), back = base(59, 40), area = base(124, 100);
  paint({{ImGuiCol_Text, text(1)},
         {ImGuiCol_TextDisabled, text(0.58f)},
         {ImGuiCol_WindowBg, back(1)},
         {ImGuiCol_ChildBg, area(0)},
         {ImGuiCol_Border, text(0.3f)},
         {ImGuiCol_BorderShadow, grey(0, 0)},
         {ImGuiCol_TitleBg, main(0.45f)},
         {ImGuiCol_TitleBgActive, main(0.78f)},
         {ImGuiCol_TitleBgCollapsed, main(0.35f)},
         {ImGuiCol_MenuBarBg, area(0.57f)},
         {ImGuiCol_ScrollbarBg, area(1)},
         {ImGuiCol_CheckMark, main(0.8f)},
         {ImGuiCol_SliderGrab, main(0.24f)},
         {ImGuiCol_SliderGrabActive, main(1)},
         {ImGuiCol_PlotLines, text(0.63f)},
         {ImGuiCol_PlotLinesHovered, main(1)},
         {ImGuiCol_PlotHistogram, text(0.63f)},
         {ImGuiCol_PlotHistogramHovered, main(1)},
         {ImGuiCol_TextSelectedBg, main(0.43f)},
         {ImGuiCol_ModalWindowDimBg, grey(0.2f, 0.35f)}});
  paint(ImGuiCol_FrameBg, {area(1), main(0.68f), main(1)});
  paint(ImGuiCol_ScrollbarGrab, {main(0.31f), main(0.78f), main(1)});
  paint(ImGuiCol_Button, {main(0.44f), main(0.86f), main(1)});
  paint(ImGuiCol_Header, {main(0.76f), main(0.86f), main(1)});
  paint(ImGuiCol_ResizeGrip, {main(0.2f), main(0.78f), main(1)});
}

void style_cherry() {
  if (!ready()) return;
  ImGuiStyle& s = ImGui::GetStyle();
  s.WindowPadding = {6, 4};
  s.WindowRounding = s.FrameBorderSize = 0;
  s.WindowBorderSize = 1;
  s.WindowTitleAlign.x = 0.5f;
  s.FramePadding = {5, 2};
  s.FrameRounding = 3;
  s.ItemSpacing = {7, 1};
  s.ItemInnerSpacing = {1, 1};
  s.TouchExtraPadding = {0, 0};
  s.IndentSpacing = 6;
  s.ScrollbarSize = 12;
  s.ScrollbarRounding = 16;
  s.GrabMinSize = 20;
  s.GrabRounding = 2;

  const ImVec4 cherry(0.455f, 0.198f, 0.301f, 1), slate(0.19f, 0.21f, 0.26f, 1), mist(0.47f, 0.77f, 0.83f, 0.14f);
  const auto lit = [&](ImVec4 idle) { return States{idle, faded(cherry, 0.85f), cherry}; };
  paint_common({.text = {0.86f, 0.93f, 0.89f, 0.78f},
                .window = {0.13f, 0.14f, 0.17f, 1},
                .panel = slate,
                .border = grey(0.5f, 0.2f),
                .title = slate,
                .title_active = {0.502f, 0.075f, 0.256f, 1},
                .mark = {0.8f, 0.25f, 0.36f, 1},
                .frame = lit(slate),
                .button = lit(mist),
                .header = lit(faded(cherry, 0.76f)),
                .grab = lit(faded(mist, 0.3f))});
}

void style_dark2() {
  if (!ready()) return;
  ImGuiStyle& s = ImGui::GetStyle();
  s.WindowRounding = s.ChildRounding = s.FrameRounding = s.ScrollbarRounding = s.GrabRounding = 1;
  s.WindowBorderSize = s.FrameBorderSize = 1;
  s.FramePadding = {4, 2};
  s.ItemSpacing = {8, 2};

  const States raised{grey(0.22f), grey(0.33f), grey(0.42f)};
  paint_all({.text = grey(1, 0.95f),
             .window = {0.13f, 0.12f, 0.12f, 1},
             .panel = grey(0.06f),
             .border = grey(0.5f, 0.4f),
             .title = grey(0.08f),
             .title_active = grey(0),
             .mark = grey(0.9f),
             .frame = {grey(0, 0.85f), grey(0.2f), grey(0.27f)},
             .button = raised,
             .header = raised,
             .grab = {grey(0.38f), grey(0.5f), grey(0.66f)}});
  paint({{ImGuiCol_PlotHistogram, {0.9f, 0.77f, 0.33f, 1}}, {ImGuiCol_ModalWindowDimBg, grey(0.8f, 0.35f)}});
}

void style_corporate_grey() {
  if (!ready()) return;
  ImGuiStyle& s = ImGui::GetStyle();
  s.WindowPadding = {4, 4};
  s.WindowRounding = s.ChildRounding = s.PopupRounding = s.FrameRounding = s.GrabRounding = 3;
  s.WindowBorderSize = s.ChildBorderSize = s.PopupBorderSize = 1;
  s.FramePadding = {6, 4};
  s.FrameBorderSize = 0;
  s.ItemSpacing = {6, 2};
  s.ScrollbarSize = 18;
  s.ScrollbarRounding = 2;

  const States raised{grey(0.38f), grey(0.47f), grey(0.56f)};
  paint_all({.text = grey(1),
             .window = grey(0.25f),
             .panel = grey(0.3f),
             .border = grey(0.1f, 0.7f),
             .title = grey(0.18f),
             .title_active = grey(0.21f),
             .mark = grey(0.82f),
             .frame = {grey(0.42f, 0.54f), grey(0.48f, 0.6f), grey(0.55f, 0.66f)},
             .button = raised,
             .header = raised,
             .grab = {grey(0.52f), grey(0.6f), grey(0.72f)}});
  paint({{ImGuiCol_ResizeGrip, {0.26f, 0.59f, 0.98f, 0.25f}}, {ImGuiCol_DragDropTarget, {1, 1, 0, 0.9f}}});
}

}  // namespace tvc::imgui
