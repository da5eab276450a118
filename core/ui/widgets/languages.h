#pragma once

#include <string_view>
#include <unordered_set>

namespace tvc::imgui {

/// How comments, texts and directives are written.
enum class Grammar { kC, kLua, kSql };

struct Language {
  using Words = std::unordered_set<std::string_view>;

  Grammar grammar;
  Words keywords;  ///< In lower case for SQL, which ignores case.
  Words known;     ///< Built-in functions and variables.
};

}  // namespace tvc::imgui
