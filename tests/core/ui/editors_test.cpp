#include <array>
#include <map>
#include <optional>
#include <span>

#include "core/runtime/text.h"
#include "core/ui/internal.h"
#include "core/ui/widgets/syntax.h"
#include "tests/core/ui/ui_test.h"
#include "tests/support/paths.h"

using namespace tvc;

namespace {

constexpr float kGlyph = 7, kRow = 15;

class CodeEditor : public Ui {
 protected:
  void start(const std::string& contents) {
    ui::color_text_editor_set_text(id, contents.c_str());
    user.show([this] {
      ui::color_text_editor_render(id, "code", 0, 0, false);
      corner = user.in_item(0, 0);
      changes += ui::color_text_editor_is_text_changed(id);
    });
    user.click(at(0, 0));
  }
  /// For a text of fewer than ten lines, whose margin is four characters wide.
  ImVec2 at(int line, int column) const {
    return {corner.x + (4 + column) * kGlyph + 1, corner.y + (line + 0.5f) * kRow};
  }
  std::string text() const { return ui::color_text_editor_get_text(id); }
  std::string selected() const { return ui::color_text_editor_get_selected_text(id); }
  std::array<int, 2> column_and_line() const {
    std::array<int, 2> position{};
    ui::color_text_editor_get_cursor_position(id, position.data());
    return position;
  }

  int id = ui::color_text_editor_create();
  ImVec2 corner;
  int changes = 0;
};

TEST_F(CodeEditor, TypesAndUndoesAWordAtATime) {
  start("  a");
  EXPECT_EQ(changes, 0);
  user.press(KC_END);
  user.press(KC_RETURN);
  user.type("one two");
  EXPECT_EQ(text(), "  a\n  one two");
  EXPECT_EQ(column_and_line(), (std::array{9, 1}));
  EXPECT_EQ(changes, 2);
  for (const char* expected : {"  a\n  one", "  a\n  ", "  a", "  a"}) {
    user.press(KC_Z, KC_LCONTROL);
    EXPECT_EQ(text(), expected);
  }
  user.press(KC_Y, KC_LCONTROL);
  user.type("x");
  user.press(KC_Y, KC_LCONTROL);
  EXPECT_EQ(text(), "  a\n  x");
}

TEST_F(CodeEditor, SelectsCutsAndPastes) {
  start("alpha beta\r\ngamma\r\ndelta");
  user.drag(at(0, 6), at(2, 2));
  EXPECT_EQ(selected(), "beta\ngamma\nde");
  user.press(KC_X, KC_LCONTROL);
  EXPECT_EQ(text(), "alpha lta");
  user.press(KC_HOME);
  user.press(KC_V, KC_LCONTROL);
  EXPECT_EQ(text(), "beta\ngamma\ndealpha lta");

  user.click(at(2, 3));
  user.click(at(2, 3));
  EXPECT_EQ(selected(), "dealpha");
  user.press(KC_A, KC_LCONTROL);
  user.press(KC_TAB);
  EXPECT_EQ(text(), "\tbeta\n\tgamma\n\tdealpha lta");
  user.press(KC_TAB, KC_LSHIFT);
  EXPECT_EQ(text(), "beta\ngamma\ndealpha lta");

  ui::color_text_editor_set_property_bool(id, "readonly", true);
  user.type("no");
  user.press(KC_BACK);
  ui::color_text_editor_copy_paste_cut(id, "cut");
  EXPECT_EQ(text(), "beta\ngamma\ndealpha lta");
}

TEST_F(CodeEditor, MovesByCharactersAndKeepsItsColumn) {
  start("\té€x\n\nabcdefg");
  user.press(KC_END);
  EXPECT_EQ(column_and_line(), (std::array{5, 0}));
  ui::color_text_editor_selection(id, "start");
  user.press(KC_DOWN);
  user.press(KC_DOWN);
  ui::color_text_editor_selection(id, "end");
  EXPECT_EQ(selected(), "\n\nabcde");
  user.press(KC_LEFT);
  user.press(KC_LEFT);
  user.press(KC_BACK);
  EXPECT_EQ(text(), "\téx\n\nabcdefg");
  ui::color_text_editor_set_text(id, "");
  ui::color_text_editor_selection(id, "end");
  EXPECT_EQ(selected(), "");
}

TEST_F(CodeEditor, DrawsOnlyWhatIsInViewAndRecoloursIt) {
  const auto count_vertices = [](std::optional<ImU32> color) {
    int count = 0;
    for (const ImDrawList* list : std::span(ImGui::GetDrawData()->CmdLists, ImGui::GetDrawData()->CmdListsCount)) {
      for (const ImDrawVert& vertex : list->VtxBuffer) count += !color || vertex.col == color;
    }
    return count;
  };
  const ImU32 keyword = (*ui::find_palette("dark"))[ui::kInkKeyword];
  std::string lines;
  for (int i = 0; i < 10000; ++i) lines += "return;\n";
  ui::color_text_editor_set_language(id, "c");
  EXPECT_FALSE(ui::color_text_editor_set_language(id, "python"));
  start(lines);
  user.press(KC_END, KC_LCONTROL);
  EXPECT_GT(count_vertices(keyword), 0);
  EXPECT_LT(count_vertices({}), 3000);

  user.press(KC_HOME, KC_LCONTROL);
  user.type("/*");
  user.press(KC_END, KC_LCONTROL);
  EXPECT_EQ(count_vertices(keyword), 0);
}

TEST(Syntax, GivesEachByteItsInk) {
  constexpr std::string_view kLetters = " knsc.piKPCM";  // In the order of Ink.
  const struct {
    const char* language;
    std::string_view text, inks;
  } cases[] = {
      {"glsl", "vec3 a=sin(1e-3);//x", "kkkk i.KKK.nnnn..CCC"},
      {"c", "# if A\n'\\'' \"a\\\"\" /*/\n*/x", "pppp P\ncccc sssss MMM\nMMi"},
      {"lua", "x=[=[a]]\n]=]--[[\n]]end--c", "i.ssssss\nsssMMMM\nMMkkkCCC"},
      {"sql", "Select MAX('\\')--", "kkkkkk KKK.sss.CC"},
  };
  for (auto [language, text, expected] : cases) {
    std::string found;
    std::vector<ui::Ink> inks;
    for (ui::OpenBlock open; !text.empty();) {
      if (!found.empty()) found += '\n';
      open = ui::colorize(*ui::find_language(language), utils::take_until(text, '\n'), open, inks);
      for (const ui::Ink ink : inks) found += kLetters[ink];
    }
    EXPECT_EQ(found, expected) << language;
  }
}

TEST_F(Ui, MemoryEditorOverwritesBytesInBothForms) {
  const int id = ui::memory_editor_create(1 << 20);
  const unsigned char* bytes = ui::memory_editor_get_data_buffer(id);
  user.show([&] { ui::memory_editor_draw_contents(id); });
  const auto cell = [](int column, int row) { return ImVec2(8 + (column + 0.5f) * kGlyph, 8 + (row + 0.5f) * kRow); };
  user.click(cell(10 + 3 * 2, 1));  // The window has room for rows of eight.
  user.type("aZ5 7");
  user.click(cell(35 + 1, 2));
  user.type("hi");
  user.press(KC_END, KC_LCONTROL);
  user.type("xy");
  std::map<int, int> changed;
  for (int i = 0; i < 1 << 20; ++i) {
    if (bytes[i]) changed[i] = bytes[i];
  }
  EXPECT_EQ(changed, (std::map<int, int>{{10, 0xA5}, {11, 0x70}, {17, 'h'}, {18, 'i'}, {(1 << 20) - 1, 'y'}}));
}

class FileBrowser : public Ui {
 protected:
  void open(int flags) {
    for (const char* name : {"z/a.txt", "z/b.PNG", "z/.c.png", "top.png"}) folder.write(name, "x");
    ui::file_browser_init(flags);
    ui::file_browser_set_current_directory(folder.path().c_str());
    ui::file_browser_clear_type_filters();
    ui::file_browser_add_type_filter(".png");
    ui::file_browser_open();
    user.show([] { ui::file_browser_display(400, 400); });
  }
  void double_click_row(int row) {
    const ImGuiWindow* list = ImGui::FindWindowByName("###file_browser")->DC.ChildWindows[0];
    const ImVec2 point(100, list->DC.CursorStartPos.y + (row + 0.5f) * 17);
    user.frames(30);
    user.click(point);
    user.click(point);
  }
  void enter(std::string_view name) {
    user.click({200, 360});
    user.press(KC_A, KC_LCONTROL);
    user.type(name);
    user.press(KC_RETURN);
  }

  test::TempDir folder;
};

TEST_F(FileBrowser, WalksFoldersAndPicksAFile) {
  EXPECT_EQ(ui::file_browser_get_selected(), nullptr);
  open(0);
  for (const int row : {1, 0, 1}) double_click_row(row);  // Into "z", up, and in again.
  ui::file_browser_set_current_directory("/no/such/folder");
  EXPECT_FALSE(ui::file_browser_has_selected());
  double_click_row(1);
  EXPECT_FALSE(ui::file_browser_is_opened());
  EXPECT_EQ(ui::file_browser_get_selected(), folder.path("z/b.PNG"));
  EXPECT_FALSE(ui::file_browser_has_selected());
}

TEST_F(FileBrowser, TakesATypedNameAsItsFlagsAllow) {
  const struct {
    int flags;
    const char* name;
    bool taken;
  } cases[] = {{0, "new.png", false}, {0, "z/a.txt", true}, {0, "z", false},     {1, "z", true},
               {1, "top.png", false}, {2, "new.png", true}, {2, "no/new", false}};
  for (const auto& [flags, name, taken] : cases) {
    open(flags);
    enter(name);
    EXPECT_EQ(ui::file_browser_get_selected(), taken ? folder.path(name) : "") << flags << ' ' << name;
  }
}

}  // namespace
