#pragma once

// Editors of source code, with syntax colouring. They know the usual keys: Shift selects, Ctrl moves by words,
// Ctrl+A, C, X, V, Z and Y select all, copy, cut, paste, undo and redo, and Tab and Shift+Tab indent.
// Unknown ids and names change nothing. A text that is returned lasts until the same question is asked again.

/// Makes an empty editor, with tabs of 2 columns and visible white space, and gives its id.
int tve_imgui_color_text_editor_create(int* id);
/// Destroys an editor.
void tve_imgui_color_text_editor_kill(int id);

/// Shows an editor in the current window. A width or height of 0 takes all the room, and a negative one leaves that
/// much.
void tve_imgui_color_text_editor_render(int id, const char* title, float width, float height, bool border);

/// Replaces the text, and forgets what could be undone.
void tve_imgui_color_text_editor_set_text(int id, const char* text);
/// The whole text, the selected part, or the cursor's line; null for an unknown editor.
const char* tve_imgui_color_text_editor_get_text(int id);
const char* tve_imgui_color_text_editor_get_selected_text(int id);
const char* tve_imgui_color_text_editor_get_current_line_text(int id);
/// The number of lines.
int tve_imgui_color_text_editor_get_total_lines(int id);
/// Writes the cursor's column and then its line, both from 0.
void tve_imgui_color_text_editor_get_cursor_position(int id, int* position);
/// Whether the text changed when the editor was last shown, or has since.
int tve_imgui_color_text_editor_is_text_changed(int id);

/// Switches "whitespaces", "readonly", "colorizer", "handle_mouse_inputs" or "handle_keyboard_inputs".
void tve_imgui_color_text_editor_set_property_bool(int id, const char* property, bool value);
/// Sets "tabsize", from 1 to 32.
void tve_imgui_color_text_editor_set_property_int(int id, const char* property, int value);
/// Colours the text as "lua", "glsl", "hlsl", "cpp", "c", "sql" or "angelscript".
void tve_imgui_color_text_editor_set_language(int id, const char* language);
/// Chooses the palette "dark", "light" or "retro_blue".
void tve_imgui_color_text_editor_set_palette(int id, const char* palette);
/// One colour of the palette, from 0 to 1: "Default", "Keyword", "Number", "String", "Punctuation", "Preprocessor",
/// "Identifier", "KnownIdentifier", "PreprocIdentifier", "Comment", "MultiLineComment", "Background", "Cursor",
/// "Selection", "ErrorMarker", "Breakpoint", "LineNumber", "CurrentLineFill", "CurrentLineFillInactive",
/// "CurrentLineEdge", or "QN47Line" for the margin behind the line numbers.
void tve_imgui_color_text_editor_palette_set_color(int id, const char* entry, const float* rgba);
void tve_imgui_color_text_editor_palette_get_color(int id, const char* entry, float* rgba);

/// Runs "copy", "paste" or "cut".
void tve_imgui_color_text_editor_copy_paste_cut(int id, const char* command);
/// "start" remembers the cursor, "end" selects from there to the cursor, and "clear" selects nothing.
void tve_imgui_color_text_editor_selection(int id, const char* command);
