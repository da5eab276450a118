#include "core/ui/widgets/syntax.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

#include "core/runtime/text.h"
#include "core/ui/widgets/languages.h"
#include "core/ui/widgets/text_buffer.h"

namespace tvc::imgui {
namespace {

struct Token {
  size_t length;
  Ink ink;
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

size_t word_length(std::string_view text) { return std::ranges::find_if_not(text, is_word_byte) - text.begin(); }

size_t number_length(std::string_view text) {
  size_t length = 1;
  for (; length < text.size(); ++length) {
    const char c = text[length];
    const bool exponent_sign = (c == '+' || c == '-') && (text[length - 1] | 0x20) == 'e' && !text.starts_with("0x");
    if (!is_word_byte(c) && c != '.' && !exponent_sign) break;
  }
  return length;
}

size_t quoted_length(std::string_view text, bool escapes) {
  size_t at = 1;
  while (at < text.size() && text[at] != text[0]) at += escapes && text[at] == '\\' ? 2 : 1;
  return std::min(at + 1, text.size());
}

/// The level of the Lua bracket, such as "[==[", that a text starts with.
std::optional<int> bracket_level(std::string_view text) {
  const size_t second = text.starts_with('[') ? text.find_first_not_of('=', 1) : text.npos;
  if (second == text.npos || text[second] != '[') return std::nullopt;
  return second - 1;
}

/// Cuts one line into tokens.
struct Scanner {
  const Language& language;
  OpenBlock open;
  bool at_start = true;
  bool in_directive = false;

  bool is(Grammar grammar) const { return language.grammar == grammar; }

  Token rest_of_block(std::string_view text) {
    const std::string closer = is(Grammar::kLua) ? std::string(1, ']').append(open.level, '=').append(1, ']') : "*/";
    const size_t at = text.find(closer);
    const Ink ink = open.ink;
    if (at == text.npos) return {text.size(), ink};
    open = {};
    return {at + closer.size(), ink};
  }

  std::optional<Token> start_of_block(std::string_view text) {
    if (!is(Grammar::kLua)) {
      if (!text.starts_with("/*")) return std::nullopt;
      open = {kInkMultiLineComment};
      return Token{2, open.ink};
    }
    const size_t dashes = text.starts_with("--") ? 2 : 0;
    const auto level = bracket_level(text.substr(dashes));
    if (!level) return std::nullopt;
    open = {dashes ? kInkMultiLineComment : kInkString, *level};
    return Token{dashes + *level + 2, open.ink};
  }

  Ink ink_of_word(std::string_view word) const {
    if (in_directive) return kInkPreprocIdentifier;
    const std::string key = is(Grammar::kSql) ? utils::to_lower(word) : std::string(word);
    if (language.keywords.contains(key)) return kInkKeyword;
    return language.known.contains(key) ? kInkKnownIdentifier : kInkIdentifier;
  }

  Token next(std::string_view text) {
    if (open.ink != kInkDefault) return rest_of_block(text);
    const char c = text[0];
    if (c == ' ' || c == '\t') return {1, kInkDefault};
    if (std::exchange(at_start, false) && c == '#' && is(Grammar::kC)) {
      in_directive = true;
      const size_t name = std::min(text.find_first_not_of(" \t", 1), text.size());
      return {name + word_length(text.substr(name)), kInkPreprocessor};
    }
    if (const auto start = start_of_block(text)) return *start;
    if (text.starts_with(is(Grammar::kC) ? "//" : "--")) return {text.size(), kInkComment};
    if (c == '"' || c == '\'') {
      return {quoted_length(text, !is(Grammar::kSql)), c == '\'' && is(Grammar::kC) ? kInkCharacter : kInkString};
    }
    if (is_digit(c) || (c == '.' && text.size() > 1 && is_digit(text[1]))) return {number_length(text), kInkNumber};
    const size_t length = word_length(text);
    return length ? Token{length, ink_of_word(text.substr(0, length))} : Token{1, kInkPunctuation};
  }
};

}  // namespace

OpenBlock colorize(const Language& language, std::string_view line, OpenBlock open, std::vector<Ink>& inks) {
  Scanner scanner{language, open};
  inks.clear();
  while (!line.empty()) {
    const Token token = scanner.next(line);
    inks.insert(inks.end(), token.length, token.ink);
    line.remove_prefix(token.length);
  }
  return scanner.open;
}

}  // namespace tvc::imgui
