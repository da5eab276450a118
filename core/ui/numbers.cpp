#include "core/ui/numbers.h"

#include <initializer_list>
#include <iterator>

namespace tvc::imgui::linked {
namespace {

/// A flag that has another number in the linked version.
struct Moved {
  int callers;
  int linked;
};

constexpr int bit(int index) { return 1 << index; }
/// The bits from 0 to `last`.
constexpr int bits_to(int last) { return bit(last + 1) - 1; }

/// Keeps the bits of `same` and replaces those that moved.
int translate(int flags, int same, std::initializer_list<Moved> moved = {}) {
  if (flags < 0) return 0;
  int result = flags & same;
  for (const Moved& flag : moved) result |= flags & flag.callers ? flag.linked : 0;
  return result;
}

/// Of the flags in `group`, keeps only the lowest.
int one_of(int flags, int group) {
  const int chosen = flags & group;
  return (flags & ~group) | (chosen & -chosen);
}

constexpr float kLargest = 4096;

constexpr StyleVariable length(ImGuiStyleVar index, int components, float lowest = 0) {
  return {index, components, lowest, kLargest};
}
constexpr StyleVariable fraction(ImGuiStyleVar index, int components) { return {index, components, 0, 1}; }

constexpr struct {
  int callers;
  StyleVariable linked;
} kStyleVariables[] = {
    {0, fraction(ImGuiStyleVar_Alpha, 1)},
    {1, fraction(ImGuiStyleVar_DisabledAlpha, 1)},
    {2, length(ImGuiStyleVar_WindowPadding, 2)},
    {3, length(ImGuiStyleVar_WindowRounding, 1)},
    {4, length(ImGuiStyleVar_WindowBorderSize, 1)},
    {5, length(ImGuiStyleVar_WindowMinSize, 2, 1)},
    {6, fraction(ImGuiStyleVar_WindowTitleAlign, 2)},
    {7, length(ImGuiStyleVar_ChildRounding, 1)},
    {8, length(ImGuiStyleVar_ChildBorderSize, 1)},
    {9, length(ImGuiStyleVar_PopupRounding, 1)},
    {10, length(ImGuiStyleVar_PopupBorderSize, 1)},
    {11, length(ImGuiStyleVar_FramePadding, 2)},
    {12, length(ImGuiStyleVar_FrameRounding, 1)},
    {13, length(ImGuiStyleVar_FrameBorderSize, 1)},
    {14, length(ImGuiStyleVar_ItemSpacing, 2)},
    {15, length(ImGuiStyleVar_ItemInnerSpacing, 2)},
    {16, length(ImGuiStyleVar_IndentSpacing, 1)},
    {17, length(ImGuiStyleVar_CellPadding, 2)},
    {18, length(ImGuiStyleVar_ScrollbarSize, 1, 1)},
    {19, length(ImGuiStyleVar_ScrollbarRounding, 1)},
    {21, length(ImGuiStyleVar_GrabMinSize, 1)},
    {22, length(ImGuiStyleVar_GrabRounding, 1)},
    {25, length(ImGuiStyleVar_TabRounding, 1)},
    {38, fraction(ImGuiStyleVar_ButtonTextAlign, 2)},
    {39, fraction(ImGuiStyleVar_SelectableTextAlign, 2)},
};

// clang-format off
constexpr ImGuiCol kColorsByCode[] = {
    /*  0 */ ImGuiCol_Text, ImGuiCol_WindowBg, ImGuiCol_TitleBg, ImGuiCol_PlotLines, ImGuiCol_FrameBg,
    /*  5 */ ImGuiCol_TitleBgActive, ImGuiCol_TitleBgCollapsed, ImGuiCol_PlotHistogram, ImGuiCol_PopupBg,
    /*  9 */ ImGuiCol_Button, ImGuiCol_Separator, ImGuiCol_ResizeGrip, ImGuiCol_PlotLinesHovered,
    /* 13 */ ImGuiCol_PlotHistogramHovered, ImGuiCol_ButtonHovered, ImGuiCol_SeparatorHovered,
    /* 16 */ ImGuiCol_ResizeGripHovered, ImGuiCol_Header, ImGuiCol_HeaderHovered, ImGuiCol_SliderGrab,
    /* 20 */ ImGuiCol_CheckMark, ImGuiCol_ScrollbarBg, ImGuiCol_ScrollbarGrab, ImGuiCol_ScrollbarGrabHovered,
    /* 24 */ ImGuiCol_Text, ImGuiCol_PopupBg, ImGuiCol_TextDisabled, ImGuiCol_ChildBg, ImGuiCol_Border,
    /* 29 */ ImGuiCol_BorderShadow, ImGuiCol_FrameBgHovered, ImGuiCol_FrameBgActive, ImGuiCol_MenuBarBg,
    /* 33 */ ImGuiCol_ScrollbarGrabActive, ImGuiCol_SliderGrabActive, ImGuiCol_ButtonActive, ImGuiCol_HeaderActive,
    /* 37 */ ImGuiCol_SeparatorActive, ImGuiCol_ResizeGripActive, ImGuiCol_Button, ImGuiCol_ButtonHovered,
    /* 41 */ ImGuiCol_ButtonActive, ImGuiCol_PlotLinesHovered, ImGuiCol_TextSelectedBg, ImGuiCol_ModalWindowDimBg,
    /* 45 */ ImGuiCol_DragDropTarget, ImGuiCol_NavHighlight, ImGuiCol_NavWindowingHighlight, ImGuiCol_ModalWindowDimBg,
    /* 49 */ ImGuiCol_Tab, ImGuiCol_TabHovered, ImGuiCol_TabActive, ImGuiCol_TabUnfocused, ImGuiCol_TabUnfocusedActive,
    /* 54 */ kTextLink, ImGuiCol_TableHeaderBg, ImGuiCol_TableBorderStrong, ImGuiCol_TableBorderLight,
    /* 58 */ ImGuiCol_TableRowBg, ImGuiCol_TableRowBgAlt, kCheckboxSelectedBg,
};
// clang-format on

}  // namespace

ImGuiCond condition(int condition) {
  const int chosen = one_of(translate(condition, bits_to(3)), bits_to(3));
  return chosen ? chosen : ImGuiCond_Always;
}

ImGuiWindowFlags window_flags(int flags) {
  return translate(flags, bits_to(15),
                   {{bit(16), ImGuiWindowFlags_NoNavInputs},
                    {bit(17), ImGuiWindowFlags_NoNavFocus},
                    {bit(18), ImGuiWindowFlags_UnsavedDocument}});
}

ImGuiInputTextFlags input_text_flags(int flags) {
  return translate(
      flags, ImGuiInputTextFlags_CharsDecimal | ImGuiInputTextFlags_CharsHexadecimal | ImGuiInputTextFlags_NoUndoRedo,
      {{bit(2), ImGuiInputTextFlags_CharsScientific},
       {bit(3), ImGuiInputTextFlags_CharsUppercase},
       {bit(4), ImGuiInputTextFlags_CharsNoBlank},
       {bit(5), ImGuiInputTextFlags_AllowTabInput},
       {bit(6), ImGuiInputTextFlags_EnterReturnsTrue},
       {bit(8), ImGuiInputTextFlags_CtrlEnterForNewLine},
       {bit(9), ImGuiInputTextFlags_ReadOnly},
       {bit(10), ImGuiInputTextFlags_Password},
       {bit(11), ImGuiInputTextFlags_AlwaysOverwrite},
       {bit(12), ImGuiInputTextFlags_AutoSelectAll},
       {bit(15), ImGuiInputTextFlags_NoHorizontalScroll}});
}

ImGuiTreeNodeFlags tree_node_flags(int flags) { return translate(flags, bits_to(12)); }
ImGuiSelectableFlags selectable_flags(int flags) { return translate(flags, bits_to(4)); }

ImGuiTabBarFlags tab_bar_flags(int flags) {
  return one_of(translate(flags, bits_to(5),
                          {{bit(7) | bit(8), ImGuiTabBarFlags_FittingPolicyResizeDown},
                           {bit(9), ImGuiTabBarFlags_FittingPolicyScroll}}),
                ImGuiTabBarFlags_FittingPolicyMask_);
}

ImGuiTabItemFlags tab_item_flags(int flags) {
  return one_of(translate(flags, bits_to(7)), ImGuiTabItemFlags_Leading | ImGuiTabItemFlags_Trailing);
}

ImGuiButtonFlags button_flags(int flags) { return translate(flags, ImGuiButtonFlags_MouseButtonMask_); }

ImGuiColorEditFlags color_edit_flags(int flags) {
  constexpr int kSame = (bits_to(10) & ~bit(0)) | (bits_to(26) & ~bits_to(18));
  constexpr int kAlphaOpaque = bit(12);
  int result = translate(flags, kSame,
                         {{bit(14), ImGuiColorEditFlags_AlphaPreviewHalf},
                          {bit(18), ImGuiColorEditFlags_AlphaBar},
                          {bit(28), ImGuiColorEditFlags_InputRGB},
                          {bit(29), ImGuiColorEditFlags_InputHSV}});
  // Previews show the alpha unless told not to; the linked version has to be asked for it.
  if (!(flags & kAlphaOpaque)) result |= ImGuiColorEditFlags_AlphaPreview;
  for (int group : {ImGuiColorEditFlags_DisplayMask_, ImGuiColorEditFlags_DataTypeMask_,
                    ImGuiColorEditFlags_PickerMask_, ImGuiColorEditFlags_InputMask_}) {
    result = one_of(result, group);
  }
  return result;
}

ImGuiSliderFlags slider_flags(int flags) {
  return translate(flags, ImGuiSliderFlags_Logarithmic | ImGuiSliderFlags_NoRoundToFormat | ImGuiSliderFlags_NoInput,
                   {{bit(9), ImGuiSliderFlags_AlwaysClamp}});
}

ImGuiTableFlags table_flags(int flags) {
  const int result = translate(flags, bits_to(27));
  const bool known_sizing = (result & ImGuiTableFlags_SizingMask_) <= ImGuiTableFlags_SizingStretchSame;
  return known_sizing ? result : result & ~ImGuiTableFlags_SizingMask_;
}

ImGuiTableColumnFlags table_column_flags(int flags) {
  return one_of(translate(flags, bits_to(17)), ImGuiTableColumnFlags_WidthMask_);
}

ImGuiTableRowFlags table_row_flags(int flags) { return translate(flags, ImGuiTableRowFlags_Headers); }

ChildOptions child_options(int child_flags) {
  const auto has = [child_flags](int index) { return translate(child_flags, bit(index)) != 0; };
  return {.border = has(0),
          .frame_style = has(7),
          .fit_width = has(4),
          .fit_height = has(5),
          .window_flags =
              translate(child_flags, 0,
                        {{bit(1), ImGuiWindowFlags_AlwaysUseWindowPadding}, {bit(8), ImGuiWindowFlags_NavFlattened}})};
}

std::optional<StyleVariable> style_variable(int variable) {
  for (const auto& row : kStyleVariables) {
    if (row.callers == variable) return row.linked;
  }
  return std::nullopt;
}

ImGuiCol color(int code) { return code >= 0 && code < std::ssize(kColorsByCode) ? kColorsByCode[code] : ImGuiCol_Text; }

}  // namespace tvc::imgui::linked
