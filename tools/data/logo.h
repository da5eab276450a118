#pragma once

#include <string>

namespace paint {

/// Paints the logo of `pyrotex`, lettered in a TrueType font: its name, with a burning ring for the O. The colour is
/// for adding to a scene, and alpha says how much of that scene stays.
bool write_logo(const std::string& path, const std::string& font_path);

}  // namespace paint
