#include "core/render/shader_check/glsl_text.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/runtime/saturated.h"

namespace tvc::glsl {
namespace {

constexpr auto add = saturated_sum;
constexpr auto multiply = saturated_product;

struct Token {
  std::string_view text;
  bool line_start = false;  ///< The first token of a line, continuations joined.
  bool spaced = false;      ///< Whitespace or a comment stands before it.

  bool is(char c) const { return text.size() == 1 && text[0] == c; }
  bool is_name() const { return !text.empty() && name_start(text[0]); }
  bool is_number() const {
    return !text.empty() && (std::isdigit(static_cast<unsigned char>(text[0])) || (text[0] == '.' && text.size() > 1));
  }
};

/// The text's tokens, comments left out: names, numbers, and every other character as a token of its own.
std::vector<Token> tokens_of(std::string_view text) {
  std::vector<Token> tokens;
  bool line_start = true, spaced = false;
  for (std::size_t at = 0; at < text.size();) {
    const char c = text[at];
    if (c == '\\' && at + 1 < text.size() && (text[at + 1] == '\n' || text[at + 1] == '\r')) {
      at += text.compare(at + 1, 2, "\r\n") == 0 ? 3 : 2;
      spaced = true;
    } else if (c == '\n') {
      line_start = spaced = true;
      ++at;
    } else if (std::isspace(static_cast<unsigned char>(c))) {
      spaced = true;
      ++at;
    } else if (text.compare(at, 2, "//") == 0) {
      at = std::min(text.find('\n', at), text.size());
      spaced = true;
    } else if (text.compare(at, 2, "/*") == 0) {
      const std::size_t end = text.find("*/", at + 2);
      // A comment that spans lines still ends a directive where its line ends.
      if (text.substr(at, end == text.npos ? text.npos : end - at).find('\n') != text.npos) line_start = true;
      at = end == text.npos ? text.size() : end + 2;
      spaced = true;
    } else {
      std::size_t end = at + 1;
      const bool number = std::isdigit(static_cast<unsigned char>(c)) ||
                          (c == '.' && end < text.size() && std::isdigit(static_cast<unsigned char>(text[end])));
      if (number) {
        // A number takes its exponent's sign, 1.5e-3, and one point before any letter: 1.0.x is a swizzle of 1.0.
        bool point = c == '.', letter = false;
        while (end < text.size() && (name_char(text[end]) || (text[end] == '.' && !point && !letter) ||
                                     ((text[end] == '+' || text[end] == '-') && (text[end - 1] | 0x20) == 'e'))) {
          point |= text[end] == '.';
          letter |= name_start(text[end]);
          ++end;
        }
      } else if (name_char(c)) {
        while (end < text.size() && name_char(text[end])) ++end;
      }
      tokens.push_back({text.substr(at, end - at), line_start, spaced});
      line_start = spaced = false;
      at = end;
    }
  }
  return tokens;
}

/// What the expansion of some tokens comes to, as a bound in the arguments of the macro that holds them: at most
/// `fixed` tokens, and `per_argument` more for each token of its largest argument.
struct Size {
  std::uint64_t fixed = 0, per_argument = 0;

  Size& operator+=(Size other) {
    fixed = add(fixed, other.fixed);
    per_argument = add(per_argument, other.per_argument);
    return *this;
  }
  static Size largest(Size a, Size b) { return {std::max(a.fixed, b.fixed), std::max(a.per_argument, b.per_argument)}; }
  /// A macro of this size used with arguments of which none comes to more than `argument`.
  Size applied(Size argument) const {
    return {add(fixed, multiply(per_argument, argument.fixed)), multiply(per_argument, argument.per_argument)};
  }
};

struct Definition {
  bool function_like = false;
  std::vector<std::string_view> parameters;
  std::size_t body = 0, end = 0;  ///< Its tokens [body, end).
};

class Expansion {
 public:
  explicit Expansion(std::vector<Token> tokens) : tokens_(std::move(tokens)), calls_nothing_(tokens_.size()) {
    for (std::size_t at = 0; at < tokens_.size();) {
      std::size_t end = at + 1;
      while (end < tokens_.size() && !tokens_[end].line_start) ++end;
      if (tokens_[at].line_start && tokens_[at].is('#')) {
        read_directive(at + 1, end);
        read_condition(at + 1, end);
        read_branch(at + 1, end);
      } else {
        for (std::size_t i = at; i < end; ++i) {
          lines_.push_back(i);
          read_body(i);
        }
      }
      at = end;
    }
  }

  TextMeasure measure() {
    // Pasted tokens are first counted as one, to find the largest object-like macro that a paste may make.
    for (const auto& [name, definitions] : macros_) {
      if (!definitions.front().function_like) pasted_ = std::max(pasted_, size_of(name).fixed);
    }
    sizes_.clear();
    std::uint64_t expanded = evaluate(lines_, nullptr).fixed;
    const std::uint64_t depth = nesting_of(lines_, nullptr);
    std::uint64_t condition_depth = 0;
    for (const std::vector<std::size_t>& condition : conditions_) {
      expanded = add(expanded, evaluate(condition, nullptr).fixed);
      condition_depth = std::max(condition_depth, nesting_of(condition, nullptr));
    }
    return {tokens_.size(), expanded, depth, condition_depth, largest_calls(), too_deep_};
  }

 private:
  enum class State { kUnknown, kInProgress, kDone };
  template <typename Value>
  struct Known {
    State state = State::kUnknown;
    Value value;
  };

  void read_directive(std::size_t at, std::size_t end) {
    if (at + 1 >= end || tokens_[at].text != "define" || !tokens_[at + 1].is_name()) return;
    // A definition that opens or closes what it does not close or open may move where a function's body ends.
    int braces = 0, brackets = 0;
    for (std::size_t i = at + 2; i < end && braces >= 0 && brackets >= 0; ++i) {
      braces += tokens_[i].is('{') ? 1 : tokens_[i].is('}') ? -1 : 0;
      brackets += tokens_[i].is('(') ? 1 : tokens_[i].is(')') ? -1 : 0;
    }
    if (braces != 0 || brackets != 0) bodies_known_ = false;
    Definition definition;
    std::size_t body = at + 2;
    if (body < end && tokens_[body].is('(') && !tokens_[body].spaced) {
      definition.function_like = true;
      for (++body; body < end && !tokens_[body].is(')'); ++body) {
        if (!tokens_[body].is(',')) definition.parameters.push_back(tokens_[body].text);
      }
      ++body;
    }
    definition.body = std::min(body, end);
    definition.end = end;
    macros_[tokens_[at + 1].text].push_back(std::move(definition));
  }

  /// A preprocessor expands the macros of an #if or #elif condition as it does those of a line, but for the name that
  /// `defined` asks about.
  void read_condition(std::size_t at, std::size_t end) {
    if (at >= end || (tokens_[at].text != "if" && tokens_[at].text != "elif")) return;
    std::vector<std::size_t>& condition = conditions_.emplace_back();
    for (std::size_t i = at + 1; i < end; ++i) {
      if (tokens_[i].text != "defined") {
        condition.push_back(i);
        continue;
      }
      i += i + 1 < end && tokens_[i + 1].is('(') ? 3 : 1;  // `defined ( NAME )` or `defined NAME`
    }
  }

  std::vector<std::size_t> body_of(const Definition& definition) const {
    std::vector<std::size_t> body(definition.end - definition.body);
    for (std::size_t i = 0; i < body.size(); ++i) body[i] = definition.body + i;
    return body;
  }

  const std::vector<Definition>* definitions(std::string_view name) const {
    const auto found = macros_.find(name);
    return found != macros_.end() ? &found->second : nullptr;
  }

  /// The largest of a macro's definitions; a use inside its own expansion stays as it is.
  Size size_of(std::string_view name) {
    Known<Size>& known = sizes_[name];
    if (known.state == State::kDone) return known.value;
    if (known.state == State::kInProgress) return {1, 0};
    if (depth_ >= kDeepestMacros) {
      too_deep_ = true;
      return {UINT64_MAX, UINT64_MAX};
    }
    known.state = State::kInProgress;
    ++depth_;
    Size largest;
    for (const Definition& definition : *definitions(name)) {
      largest = Size::largest(largest, evaluate(body_of(definition), &definition));
    }
    --depth_;
    // The map's elements stay where they are as it grows.
    known = {State::kDone, largest};
    return largest;
  }

  bool in_progress(std::string_view name) const {
    const auto found = sizes_.find(name);
    return found != sizes_.end() && found->second.state == State::kInProgress;
  }

  /// The function-like macro that an object-like one ends in, which a following parenthesis then calls.
  std::optional<std::string_view> called_through(std::string_view name, int depth = 0) const {
    const auto* found = definitions(name);
    if (!found || depth > 16) return std::nullopt;
    if (found->front().function_like) return name;
    const Definition& last = found->back();
    if (last.body == last.end || !tokens_[last.end - 1].is_name()) return std::nullopt;
    return called_through(tokens_[last.end - 1].text, depth + 1);
  }

  /// What the tokens at `indices` come to, in the body of `within` or in the text's own lines.
  Size evaluate(const std::vector<std::size_t>& indices, const Definition* within) {
    struct Call {
      std::optional<std::string_view> macro;  ///< Nothing for a macro that is not expanded again inside itself.
      int depth = 1;
      std::uint64_t arguments = 1;
      Size largest, argument;
    };
    std::vector<Call> calls;
    Size total;
    const auto sink = [&]() -> Size& { return calls.empty() ? total : calls.back().argument; };
    const auto finish = [&] {
      Call call = std::move(calls.back());
      calls.pop_back();
      const Size largest = Size::largest(call.largest, call.argument);
      Size result = call.macro ? size_of(*call.macro).applied(largest)
                               : Size{add(parentheses_ ? 1 : 3, multiply(call.arguments, largest.fixed)),
                                      multiply(call.arguments, largest.per_argument)};
      sink() += result;
    };
    const auto is_parameter = [&](std::string_view text) {
      return within && std::ranges::find(within->parameters, text) != within->parameters.end();
    };
    for (std::size_t i = 0; i < indices.size(); ++i) {
      const Token& token = tokens_[indices[i]];
      const bool opens = i + 1 < indices.size() && tokens_[indices[i + 1]].is('(');
      if (!calls.empty()) {
        Call& call = calls.back();
        if (token.is('(')) {
          ++call.depth;
        } else if (token.is(',') && call.depth == 1) {
          call.largest = Size::largest(call.largest, call.argument);
          call.argument = {};
          ++call.arguments;
          continue;
        } else if (token.is(')') && --call.depth == 0) {
          finish();
          continue;
        }
      }
      if (within && token.is('#')) {
        if (i + 1 < indices.size() && tokens_[indices[i + 1]].is('#')) {
          sink() += {parentheses_ ? pasted_ : std::max<std::uint64_t>(pasted_, 1), 0};
          ++i;
        } else {
          sink() += {parentheses_ ? 0u : 1u, 0};
          if (i + 1 < indices.size() && is_parameter(tokens_[indices[i + 1]].text)) ++i;  // made a string
        }
        continue;
      }
      if (is_parameter(token.text)) {
        sink() += {0, 1};
        continue;
      }
      const auto* found = token.is_name() ? definitions(token.text) : nullptr;
      if (!found) {
        sink() += {unit(indices[i], !calls.empty()), 0};
        continue;
      }
      if (found->front().function_like) {
        if (!opens) {
          sink() += {unit(indices[i], !calls.empty()), 0};
          continue;
        }
        calls.push_back({in_progress(token.text) ? std::nullopt : std::optional(token.text)});
        ++i;
        continue;
      }
      const Size size = size_of(token.text);
      const std::optional<std::string_view> callee = opens ? called_through(token.text) : std::nullopt;
      if (callee && !in_progress(*callee)) {
        // The name that the parenthesis calls is not counted where it stands.
        const std::uint64_t name = parentheses_ ? 0 : 1;
        sink() += {size.fixed - std::min(size.fixed, name), 0};
        calls.push_back({callee});
        ++i;
        continue;
      }
      sink() += size;
    }
    while (!calls.empty()) finish();
    return total;
  }

  /// How deep some tokens may nest: of a macro, the operators of its own level and the deepest of its brackets, which
  /// join the level where it is used. A function-like macro's arguments stand where its parameters do, inside its
  /// brackets or among its operators: used, it nests as deep as it does and its deepest argument together.
  struct Nesting {
    std::uint64_t run = 0, inner = 0;
    bool carries = false;  ///< Whether the body holds a parameter, which brings an argument's nesting into it.
  };

  /// The binding of an operator's character, loosest first. Operators of two characters count as two of the first's.
  enum class Precedence {
    kComma,
    kAssignment,
    kConditional,
    kBitwise,
    kRelational,
    kAdditive,
    kMultiplicative,
    kUnary,
    kPostfix,
    kCount
  };

  static Precedence precedence_of(char c) {
    switch (c) {
      case ',':
        return Precedence::kComma;
      case '=':
        return Precedence::kAssignment;
      case '?':
      case ':':
        return Precedence::kConditional;
      case '&':
      case '|':
      case '^':
        return Precedence::kBitwise;
      case '<':
      case '>':
        return Precedence::kRelational;
      case '+':
      case '-':
        return Precedence::kAdditive;
      case '*':
      case '/':
      case '%':
        return Precedence::kMultiplicative;
      case '!':
      case '~':
        return Precedence::kUnary;
      default:
        return Precedence::kPostfix;  // a member's dot, and anything unknown
    }
  }

  /// The operators of one expression, by how tightly they bind. The syntax tree of `a * b + c * d + ...` is as deep
  /// as its sums and one product, not as all its operators: each operator stands over the tighter ones of its own
  /// operand only. A chain of one operator still nests as long as it runs, as the front end builds it.
  struct Run {
    static constexpr std::size_t kLevels = static_cast<std::size_t>(Precedence::kCount);
    std::uint64_t counts[kLevels] = {};   ///< Of each binding, since a looser operator last stood between.
    std::uint64_t deepest[kLevels] = {};  ///< Of each binding, the most of its runs between looser operators.
    std::uint64_t opaque = 0;             ///< Of a macro's own operators, counted as they stand.

    void add(Precedence precedence) {
      const auto at = static_cast<std::size_t>(precedence);
      for (std::size_t tighter = at + 1; tighter < kLevels; ++tighter) {
        deepest[tighter] = std::max(deepest[tighter], counts[tighter]);
        counts[tighter] = 0;
      }
      counts[at] = tvc::saturated_sum(counts[at], 1);
    }
    std::uint64_t depth() const {
      std::uint64_t total = opaque;
      for (std::size_t i = 0; i < kLevels; ++i) total = tvc::saturated_sum(total, std::max(deepest[i], counts[i]));
      return total;
    }
  };

  /// How deep the tokens at `indices` may nest, and of their own level, in `outermost`, in the body of `within` or in
  /// the text's own lines. Between two separators an expression's operators nest by their binding (a long sum, a chain
  /// of swizzles); a bracket stands over what it holds, and is itself a postfix operator, as a call or an index is.
  /// The parentheses of a function-like macro's use are not: they hold its arguments, whose nesting its body takes on.
  std::uint64_t nesting_of(const std::vector<std::size_t>& indices, Nesting* outermost,
                           const Definition* within = nullptr) {
    struct Level {
      bool separates = false;  ///< Whether its commas separate arguments or initialisers rather than join expressions.
      bool block = false;
      bool declaration = false;   ///< Whether the statement read declares variables: it starts with a type and a name.
      std::uint32_t leading = 0;  ///< The tokens read of the statement, counted up to two.
      Run run;
      std::uint64_t inner = 0, deepest = 0;
      std::optional<Nesting> macro;  ///< Of the function-like macro whose arguments it holds.

      void end_run() {
        deepest = std::max(deepest, add(run.depth(), inner));
        run = {};
        inner = 0;
        leading = 0;
      }
    };
    std::vector<Level> levels(1);
    Nesting own;
    Run own_run;
    const auto operators = [&](Nesting nesting) {
      Level& level = levels.back();
      level.run.opaque = add(level.run.opaque, nesting.run);
      level.inner = std::max(level.inner, nesting.inner);
      if (levels.size() == 1) own = {add(own.run, nesting.run), std::max(own.inner, nesting.inner), own.carries};
    };
    const auto close = [&] {
      Level done = levels.back();
      levels.pop_back();
      done.end_run();
      if (done.macro) {
        // The deepest argument, where the body holds a parameter, stands at most as deep as the body nests.
        const Nesting used = *done.macro;
        operators({used.run, used.carries ? add(used.inner, done.deepest) : used.inner});
        return;
      }
      Level& parent = levels.back();
      parent.inner = std::max(parent.inner, done.deepest);
      if (levels.size() == 1) own.inner = std::max(own.inner, done.deepest);
      // A block is a statement of its own.
      if (done.block) {
        parent.end_run();
        parent.declaration = false;
      }
    };
    const auto op = [&](Precedence precedence) {
      levels.back().run.add(precedence);
      if (levels.size() == 1) own_run.add(precedence);
    };
    const Token* previous = nullptr;
    std::optional<Nesting> called;  ///< Of the function-like macro that the next token, a parenthesis, calls.
    for (std::size_t i = 0; i < indices.size(); ++i) {
      const Token& token = tokens_[indices[i]];
      if (called) {
        levels.push_back({.separates = true, .macro = called});
        called.reset();
        previous = &token;
        continue;
      }
      if (Level& level = levels.back(); level.leading < 2) {
        if (level.leading == 1 && token.is_name() && previous && previous->is_name() && !is_statement(previous->text))
          level.declaration = true;
        ++level.leading;
      }
      if (token.is('(') || token.is('[') || token.is('{')) {
        op(Precedence::kPostfix);
        // A call's or constructor's parenthesis and an initialiser's brace separate; a grouping's parenthesis, a
        // statement's and a block's join.
        const bool named = previous && (previous->is(']') || (previous->is_name() && !is_statement(previous->text)));
        const bool initialiser = previous && (previous->is('=') || previous->is(',') || previous->is('{'));
        levels.push_back({.separates = token.is('{') ? initialiser : token.is('(') && named,
                          .block = token.is('{') && !initialiser});
      } else if ((token.is(')') || token.is(']') || token.is('}')) && levels.size() > 1) {
        close();
      } else if (token.is(';')) {
        levels.back().end_run();
        levels.back().declaration = false;
      } else if (token.is(',') && (levels.back().separates || levels.back().declaration)) {
        // A declaration's names are a list, not an expression of commas.
        levels.back().end_run();
      } else if (within && std::ranges::find(within->parameters, token.text) != within->parameters.end()) {
        own.carries = true;
      } else if (token.is_name() && definitions(token.text)) {
        const Nesting nesting = nesting_of(token.text);
        const bool opens = i + 1 < indices.size() && tokens_[indices[i + 1]].is('(');
        const std::optional<std::string_view> callee = opens ? called_through(token.text) : std::nullopt;
        if (callee && !nesting_in_progress(*callee)) {
          called = nesting;
          called->carries = nesting_of(*callee).carries;
        } else {
          operators(nesting);
        }
      } else if (!token.is_name() && !token.is_number()) {
        op(precedence_of(token.text[0]));
      }
      previous = &token;
    }
    while (levels.size() > 1) close();
    levels.back().end_run();
    own.run = add(own.run, own_run.depth());
    if (outermost) *outermost = own;
    return levels.back().deepest;
  }

  /// The largest of a macro's definitions; a use inside its own expansion stays as it is.
  Nesting nesting_of(std::string_view name) {
    Known<Nesting>& known = nestings_[name];
    if (known.state == State::kDone) return known.value;
    if (known.state == State::kInProgress) return {1, 0};
    if (depth_ >= kDeepestMacros) {
      too_deep_ = true;
      return {UINT64_MAX, 0};
    }
    known.state = State::kInProgress;
    ++depth_;
    Nesting largest;
    for (const Definition& definition : *definitions(name)) {
      Nesting nesting;
      nesting_of(body_of(definition), &nesting, &definition);
      largest = {std::max(largest.run, nesting.run), std::max(largest.inner, nesting.inner),
                 largest.carries || nesting.carries};
    }
    --depth_;
    known = {State::kDone, largest};
    return largest;
  }

  bool nesting_in_progress(std::string_view name) const {
    const auto found = nestings_.find(name);
    return found != nestings_.end() && found->second.state == State::kInProgress;
  }

  static bool is_statement(std::string_view name) {
    return name == "if" || name == "for" || name == "while" || name == "switch" || name == "return";
  }

  /// What a token counts as where it stands: one token, or when counting calls, one for a parenthesis that may be a
  /// call's; inside a macro's arguments every one may be.
  std::uint64_t unit(std::size_t index, bool in_call) const {
    if (!parentheses_) return 1;
    return tokens_[index].is('(') && (in_call || !calls_nothing_[index]) ? 1 : 0;
  }

  /// Follows which function body each token of the text's own lines stands in, from its braces and parentheses.
  void read_body(std::size_t index) {
    const Token& token = tokens_[index];
    if (token.is('(')) {
      opened_.push_back(index);
      // Where no macro's arguments hold it and no directive stands between it and the tokens before, a parenthesis
      // calls nothing that declares parameters, float f(vec3 p), or follows a statement or an operator: if (a),
      // (a + b) * c, layout(location = 0).
      const std::size_t before = lines_.size() - 2;
      if (before < lines_.size() && lines_[before] + 1 == index) {
        const Token& previous = tokens_[lines_[before]];
        const bool declares = braces_ == 0 && opened_.size() == 1 && is_plain(before) && is_plain(before - 1) &&
                              lines_[before - 1] + 1 == lines_[before];
        if (declares ||
            (previous.is_name() ? is_plain(before) && (is_statement(previous.text) || previous.text == "layout")
                                : !previous.is(')') && !previous.is(']')))
          calls_nothing_[index] = true;
      }
    } else if (token.is(')')) {
      if (opened_.empty()) {
        bodies_known_ = false;
      } else {
        last_opened_ = opened_.back();
        opened_.pop_back();
      }
    } else if (token.is('{') || token.is('}')) {
      // A brace inside parentheses may be a macro's argument, which the macro may repeat or leave out.
      if (!opened_.empty()) bodies_known_ = false;
      if (token.is('{') && braces_++ == 0) {
        // float f(vec3 p) { ... }: the function is named where its parameters open, unless a condition stands in
        // the declaration, which may give it another name.
        std::string_view name;
        if (!header_branched_ && lines_.size() >= 2 && tokens_[lines_[lines_.size() - 2]].is(')') && last_opened_ > 0 &&
            tokens_[last_opened_ - 1].is_name())
          name = tokens_[last_opened_ - 1].text;
        body_ = &bodies_[name];
      }
    }
    // What stands outside bodies may count as the calls of the function before it as well.
    if (body_) {
      body_->push_back(index);
    } else {
      outside_.push_back(index);
      if (before_) before_->push_back(index);
    }
    if (token.is('}') && braces_ > 0 && --braces_ == 0) {
      before_ = body_;
      body_ = nullptr;
      header_branched_ = false;
    } else if (token.is(';') && braces_ == 0) {
      header_branched_ = false;
    }
  }

  /// Whether the token of the text's own lines at `line` is a name that no macro stands for.
  bool is_plain(std::size_t line) const {
    return line < lines_.size() && tokens_[lines_[line]].is_name() && !definitions(tokens_[lines_[line]].text);
  }

  /// A branch of a condition that does not close the braces and parentheses it opens may leave a function's body
  /// elsewhere than where it stands.
  void read_branch(std::size_t at, std::size_t end) {
    if (at >= end) return;
    const std::string_view directive = tokens_[at].text;
    const std::pair<std::size_t, std::size_t> open{braces_, opened_.size()};
    if (braces_ == 0) header_branched_ = true;
    if (directive == "if" || directive == "ifdef" || directive == "ifndef") {
      branches_.push_back(open);
    } else if ((directive == "elif" || directive == "else" || directive == "endif") && !branches_.empty()) {
      if (branches_.back() != open) bodies_known_ = false;
      if (directive == "endif") branches_.pop_back();
    }
  }

  /// The most calls that one function may make once its macros are expanded: each opening parenthesis counts as a
  /// call, and a function's bodies count together, as do those of every function not named in so many words and what
  /// stands outside them. Where the braces of a function may differ from those of the text, the text is one body.
  std::uint64_t largest_calls() {
    parentheses_ = true;
    sizes_.clear();
    pasted_ = 0;
    for (const auto& [name, definitions] : macros_) {
      if (!definitions.front().function_like) pasted_ = std::max(pasted_, size_of(name).fixed);
    }
    sizes_.clear();
    if (!bodies_known_) return evaluate(lines_, nullptr).fixed;
    std::uint64_t largest = 0;
    std::vector<std::size_t> unnamed = std::move(outside_);
    for (auto& [name, body] : bodies_) {
      if (name.empty() || definitions(name)) {
        unnamed.insert(unnamed.end(), body.begin(), body.end());
      } else {
        largest = std::max(largest, evaluate(body, nullptr).fixed);
      }
    }
    std::ranges::sort(unnamed);
    return std::max(largest, evaluate(unnamed, nullptr).fixed);
  }

  std::vector<Token> tokens_;
  std::vector<bool> calls_nothing_;  ///< Of each parenthesis of the text's own lines, whether it is no call's.
  std::vector<std::size_t> lines_;   ///< The tokens outside directives.
  bool parentheses_ = false;         ///< Whether expansions are counted in opening parentheses rather than in tokens.
  /// Of the text's own lines, the tokens of each function's bodies by its name, with those of bodies not named in
  /// so many words under an empty name, and those outside every body.
  std::unordered_map<std::string_view, std::vector<std::size_t>> bodies_;
  std::vector<std::size_t> outside_;
  std::vector<std::size_t>* body_ = nullptr;    ///< Of the body being read; the map's elements stay where they are.
  std::vector<std::size_t>* before_ = nullptr;  ///< Of the last body read.
  std::size_t braces_ = 0;
  std::vector<std::size_t> opened_;                            ///< The parentheses open where the reading stands.
  std::size_t last_opened_ = 0;                                ///< The parenthesis that the last one closed opened.
  std::vector<std::pair<std::size_t, std::size_t>> branches_;  ///< The braces and parentheses open at each #if.
  bool header_branched_ = false;  ///< Whether a condition stands in the declaration read outside bodies.
  bool bodies_known_ = true;      ///< Whether the text's braces are those of its functions, wherever its macros stand.
  std::vector<std::vector<std::size_t>> conditions_;  ///< Of each #if and #elif.
  std::unordered_map<std::string_view, std::vector<Definition>> macros_;
  std::unordered_map<std::string_view, Known<Size>> sizes_;
  std::unordered_map<std::string_view, Known<Nesting>> nestings_;
  std::uint64_t pasted_ = 0;
  std::uint64_t depth_ = 0;
  bool too_deep_ = false;
};

}  // namespace

TextMeasure measure_text(std::string_view text) { return Expansion(tokens_of(text)).measure(); }

std::uint64_t largest_structure(std::string_view text) {
  const std::vector<Token> tokens = tokens_of(text);
  std::unordered_map<std::string_view, std::uint64_t> members_of;
  std::uint64_t largest = 0;
  for (std::size_t at = 0; at + 2 < tokens.size(); ++at) {
    if (tokens[at].text != "struct" || !tokens[at + 1].is_name() || !tokens[at + 2].is('{')) continue;
    // Each declaration of the body counts once for each name that it declares, as the type of them that it names.
    std::uint64_t members = 0, type = 1, names = 1;
    std::size_t end = at + 3;
    for (; end < tokens.size() && !tokens[end].is('}'); ++end) {
      if (const auto known = members_of.find(tokens[end].text); known != members_of.end()) {
        type = std::max(type, known->second);
      } else if (tokens[end].is(',')) {
        ++names;
      } else if (tokens[end].is(';')) {
        members = add(members, multiply(type, names));
        type = names = 1;
      }
    }
    members_of[tokens[at + 1].text] = members;
    largest = std::max(largest, members);
    at = end;
  }
  return largest;
}

namespace {

/// A text's tokens outside directives, with the bracket that closes each that opens.
struct Statements {
  std::vector<Token> tokens;
  std::vector<std::size_t> closes;  ///< Of each opening bracket, the index of its closing one, or the tokens' count.

  explicit Statements(std::string_view text) {
    const std::vector<Token> all = tokens_of(text);
    for (std::size_t at = 0; at < all.size(); ++at) {
      if (all[at].line_start && all[at].is('#')) {
        while (at + 1 < all.size() && !all[at + 1].line_start) ++at;
      } else {
        tokens.push_back(all[at]);
      }
    }
    closes.assign(tokens.size(), tokens.size());
    std::vector<std::size_t> open;
    for (std::size_t at = 0; at < tokens.size(); ++at) {
      if (tokens[at].is('(') || tokens[at].is('[') || tokens[at].is('{')) {
        open.push_back(at);
      } else if ((tokens[at].is(')') || tokens[at].is(']') || tokens[at].is('}')) && !open.empty()) {
        closes[open.back()] = at;
        open.pop_back();
      }
    }
  }

  /// The index of the bracket that closes the one at `at`, or `end` where none does before it.
  std::size_t closing(std::size_t at, std::size_t end) const { return std::min(closes[at], end); }

  /// The first token from `at` that is `c`, with what brackets hold passed over, in the one declaration: a semicolon,
  /// a brace, a bracket that closes, or a `subroutine` ends the search. `end` where none is found.
  std::size_t next(std::size_t at, std::size_t end, char c) const {
    for (; at < end; ++at) {
      const Token& token = tokens[at];
      if (token.is(c)) return at;
      if (token.is(';') || token.is('{') || token.is('}') || token.is(')') || token.is(']') ||
          token.text == "subroutine")
        return end;
      if (token.is('(') || token.is('[')) at = closing(at, end);
    }
    return end;
  }
};

std::string joined(const std::vector<Token>& tokens, std::size_t from, std::size_t to) {
  std::string text;
  for (std::size_t at = from; at < to; ++at) {
    if (!text.empty()) text += ' ';
    text += tokens[at].text;
  }
  return text;
}

bool is_parameter_qualifier(std::string_view name) {
  for (const std::string_view qualifier : {"const", "in", "out", "inout", "highp", "mediump", "lowp", "precise",
                                           "coherent", "volatile", "restrict", "readonly", "writeonly"}) {
    if (name == qualifier) return true;
  }
  return false;
}

/// A subroutine type, as the function that stands for it.
struct SubroutineType {
  std::string returns;
  std::string parameters;  ///< Each named, as a definition needs them.
  std::string arguments;   ///< The parameters' names, to pass them on.
  std::vector<std::string_view> functions;
  std::unordered_set<std::string_view> named;  ///< Of `functions`, declared again or defined after a declaration.
};

/// The parameters at [from, to), each given the name `prefix` and its number; nothing where one has no type.
std::optional<std::pair<std::string, std::string>> named_parameters(const Statements& statements, std::size_t from,
                                                                    std::size_t to, const std::string& prefix) {
  const std::vector<Token>& tokens = statements.tokens;
  std::string parameters, arguments;
  if (from == to || (to - from == 1 && tokens[from].text == "void")) return std::pair{parameters, arguments};
  for (std::size_t at = from, number = 0; at < to; ++number) {
    const std::size_t stop = statements.next(at, to, ',');
    std::size_t type = at;
    while (type < stop && is_parameter_qualifier(tokens[type].text)) ++type;
    if (type >= stop || !tokens[type].is_name()) return std::nullopt;
    std::size_t after = type + 1;  // past the type and the sizes that it has: float[2]
    while (after < stop && tokens[after].is('[')) after = std::min(statements.closing(after, stop), stop - 1) + 1;
    const std::string name = prefix + std::to_string(number);
    if (!parameters.empty()) parameters += ", ", arguments += ", ";
    parameters += joined(tokens, at, after) + ' ' + name;
    if (after < stop && tokens[after].is_name()) ++after;  // its own name, which `name` stands in for
    if (after < stop) parameters += ' ' + joined(tokens, after, stop);
    arguments += name;
    at = stop + 1;
  }
  return std::pair{parameters, arguments};
}

}  // namespace

bool names(std::string_view text, std::string_view word) {
  for (std::size_t at = text.find(word); at != text.npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !name_char(text[at - 1])) && (end == text.size() || !name_char(text[end]))) return true;
  }
  return false;
}

std::optional<std::string> subroutines_as_functions(std::string_view text, std::size_t most) {
  if (!names(text, "subroutine")) return std::nullopt;  // without reading its statements
  const Statements statements(text);
  const std::vector<Token>& tokens = statements.tokens;
  if (std::ranges::none_of(tokens, [](const Token& token) { return token.text == "subroutine"; })) return std::nullopt;

  // A name that no token of the text starts with, for the parameters of the functions made here: longer than any
  // that starts as it does.
  std::string prefix = "argument";
  std::size_t longest = 0;
  for (const Token& token : tokens) {
    if (token.text.starts_with(prefix)) longest = std::max(longest, token.text.size());
  }
  if (longest > 0) prefix.append(longest + 1 - prefix.size(), '_');

  struct Edit {
    std::size_t begin = 0, end = 0;
    std::string text;
    bool blank = false;  ///< Whether the span turns to spaces, its line ends kept, rather than to `text`.
  };
  std::vector<Edit> edits;
  std::size_t grown = text.size();  ///< About what the text comes to with the functions made here.
  const auto begin_of = [&](std::size_t token) { return std::size_t(tokens[token].text.data() - text.data()); };
  const auto end_of = [&](std::size_t token) { return begin_of(token) + tokens[token].text.size(); };

  std::vector<std::string_view> type_order;
  std::unordered_map<std::string_view, SubroutineType> types;
  struct Uniform {
    std::string_view name, type;
    bool array = false;
  };
  std::vector<Uniform> uniforms;
  std::unordered_set<std::string_view> arrays;  ///< The uniforms that are arrays.
  const std::size_t count = tokens.size();
  for (std::size_t at = 0; at < count; ++at) {
    const Token& token = tokens[at];
    if (token.text != "subroutine") {
      // A call through an element of an array of uniforms, levels[i](x), becomes levels(i, x).
      if (token.is_name() && at + 1 < count && tokens[at + 1].is('[') && (at == 0 || !tokens[at - 1].is('.')) &&
          arrays.contains(token.text)) {
        const std::size_t index_end = statements.closing(at + 1, count);
        if (index_end + 1 < count && tokens[index_end + 1].is('(')) {
          const bool no_arguments = index_end + 2 < count && tokens[index_end + 2].is(')');
          edits.push_back({begin_of(at + 1), end_of(at + 1), "("});
          edits.push_back({begin_of(index_end), end_of(index_end), no_arguments ? " " : ","});
          edits.push_back({begin_of(index_end + 1), end_of(index_end + 1), " "});
        }
      }
      continue;
    }
    // The qualifiers before it: uniform, and a layout's location or index.
    std::size_t start = at;
    bool uniform = at + 1 < count && tokens[at + 1].text == "uniform";
    while (start > 0) {
      if (tokens[start - 1].text == "uniform") {
        uniform = true;
        --start;
      } else if (tokens[start - 1].is(')')) {
        std::size_t open = start - 1;
        for (int depth = 0;; --open) {
          depth += tokens[open].is(')') ? 1 : tokens[open].is('(') ? -1 : 0;
          if (depth == 0 || open == 0) break;
        }
        if (open == 0 || !tokens[open].is('(') || tokens[open - 1].text != "layout") break;
        start = open - 1;
      } else {
        break;
      }
    }
    if (uniform) {
      // subroutine uniform Type name, names[4];
      const std::size_t type = at + 1 < count && tokens[at + 1].text == "uniform" ? at + 2 : at + 1;
      const std::size_t semicolon = statements.next(type, count, ';');
      const auto found = type < semicolon ? types.find(tokens[type].text) : types.end();
      if (found == types.end()) continue;
      const SubroutineType& of = found->second;
      std::string prototypes;
      std::vector<Uniform> declared;
      bool read = type + 1 < semicolon && semicolon < count;
      for (std::size_t name = type + 1; read && name < semicolon;) {
        const bool array = name + 1 < semicolon && tokens[name + 1].is('[');
        const std::size_t after = array ? statements.closing(name + 1, semicolon) + 1 : name + 1;
        const std::string head = of.returns + ' ' + std::string(tokens[name].text) + '(';
        const std::string index = prefix + "index" + (of.parameters.empty() ? "" : ", " + of.parameters) + "); ";
        prototypes += array ? head + "int " + index + head + "uint " + index : head + of.parameters + "); ";
        declared.push_back({tokens[name].text, found->first, array});
        read = tokens[name].is_name() && (after >= semicolon || tokens[after].is(','));
        name = after + 1;
      }
      if (!read) continue;
      // Each uniform comes back as a prototype here and as a function after the text.
      grown = add(grown, multiply(2, prototypes.size()));
      if (grown > most) return std::string();
      for (const Uniform& one : declared) {
        if (one.array) arrays.insert(one.name);
      }
      uniforms.insert(uniforms.end(), declared.begin(), declared.end());
      std::string lines;
      for (std::size_t c = begin_of(start); c < end_of(semicolon); ++c) {
        if (text[c] == '\n') lines += '\n';
      }
      edits.push_back({begin_of(start), end_of(semicolon), prototypes + lines});
      at = semicolon;
    } else if (at + 1 < count && tokens[at + 1].is('(')) {
      // subroutine(Type, Other) float f(...) ...
      const std::size_t types_end = statements.closing(at + 1, count);
      const std::size_t open = statements.next(types_end + 1, count, '(');
      if (types_end >= count || open >= count || !tokens[open - 1].is_name()) continue;
      for (std::size_t type = at + 2; type < types_end; ++type) {
        if (!tokens[type].is_name()) continue;
        if (const auto found = types.find(tokens[type].text); found != types.end()) {
          SubroutineType& of = found->second;
          if (!of.named.insert(tokens[open - 1].text).second) continue;
          of.functions.push_back(tokens[open - 1].text);
          // Its type's function calls it with the type's arguments.
          grown = add(grown, tokens[open - 1].text.size() + found->second.arguments.size() + 4);
          if (grown > most) return std::string();
        }
      }
      edits.push_back({begin_of(start), end_of(types_end), "", true});
      at = types_end;
    } else {
      // subroutine float Type(float x);
      const std::size_t open = statements.next(at + 1, count, '(');
      if (open >= count || open < at + 3 || !tokens[open - 1].is_name()) continue;
      const std::size_t close = statements.closing(open, count);
      const std::size_t semicolon = close + 1;
      if (semicolon >= count || !tokens[semicolon].is(';') || types.contains(tokens[open - 1].text)) continue;
      const auto parameters = named_parameters(statements, open + 1, close, prefix);
      if (!parameters) continue;
      grown = add(grown, parameters->first.size() + parameters->second.size() + 2 * (end_of(semicolon) - begin_of(at)));
      if (grown > most) return std::string();
      type_order.push_back(tokens[open - 1].text);
      types[tokens[open - 1].text] = {joined(tokens, at + 1, open - 1), parameters->first, parameters->second, {}};
      edits.push_back({begin_of(at), end_of(at), "", true});  // what stays declares the function
      at = semicolon;
    }
  }

  std::ranges::sort(edits, {}, &Edit::begin);
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (const Edit& edit : edits) {
    if (edit.begin < copied) continue;  // inside a declaration that is replaced whole
    out.append(text.substr(copied, edit.begin - copied));
    if (edit.blank) {
      for (std::size_t c = edit.begin; c < edit.end; ++c) out += text[c] == '\n' ? '\n' : ' ';
    } else {
      out += edit.text;
    }
    copied = edit.end;
  }
  out.append(text.substr(copied));

  // The functions that stand for the types and the uniforms follow the text, where every function that they call is
  // declared.
  out += '\n';
  for (const std::string_view name : type_order) {
    const SubroutineType& type = types[name];
    const bool returns = type.returns != "void";
    out += type.returns + ' ' + std::string(name) + '(' + type.parameters + ") {";
    for (std::size_t f = 0; f < type.functions.size(); ++f) {
      const bool last = f + 1 == type.functions.size();
      out += (returns && last ? " return " : " ") + std::string(type.functions[f]) + '(' + type.arguments + ");";
    }
    if (returns && type.functions.empty())
      out += ' ' + type.returns + ' ' + prefix + "none; return " + prefix + "none;";
    out += " }\n";
  }
  for (const Uniform& uniform : uniforms) {
    const SubroutineType& type = types[uniform.type];
    const std::string call =
        (type.returns != "void" ? " return " : " ") + std::string(uniform.type) + '(' + type.arguments + "); }\n";
    const std::string head = type.returns + ' ' + std::string(uniform.name) + '(';
    if (!uniform.array) {
      out += head + type.parameters + ") {" + call;
      continue;
    }
    for (const char* index : {"int ", "uint "}) {
      out += head + index + prefix + "index" + (type.parameters.empty() ? "" : ", " + type.parameters) + ") {" + call;
    }
  }
  if (out.size() > most) return std::string();
  return out;
}

namespace {

/// Where the word at `at` of `text` ends: a run of name characters, or any other character alone.
std::size_t end_of_word(std::string_view text, std::size_t at) {
  std::size_t end = at + 1;
  if (name_char(text[at])) {
    while (end < text.size() && name_char(text[end])) ++end;
  }
  return end;
}

/// `text` with its comments blanked and its lines kept, so that a directive inside a comment reads as none. For a
/// `normalised` text, whose line comments end where their lines do. `left_open`, where given, says whether a block
/// comment runs to the end of the text.
std::string without_comments(std::string_view text, bool* left_open = nullptr) {
  std::string out(text);
  if (left_open) *left_open = false;
  for (std::size_t at = 0; at + 1 < out.size(); ++at) {
    if (out[at] != '/' || (out[at + 1] != '/' && out[at + 1] != '*')) continue;
    const bool line = out[at + 1] == '/';
    const std::size_t close = line ? out.npos : out.find("*/", at + 2);
    if (!line && close == out.npos && left_open) *left_open = true;
    const std::size_t end = line ? std::min(out.find('\n', at), out.size()) : std::min(close, out.size());
    const std::size_t stop = line ? end : std::min(end + 2, out.size());
    for (std::size_t i = at; i < stop; ++i) {
      if (out[i] != '\n') out[i] = ' ';
    }
    at = stop - 1;
  }
  return out;
}

/// Where the word at `at` of `text` ends, a number taken whole with its suffix and its point.
std::size_t end_of_token(std::string_view text, std::size_t at) {
  std::size_t end = end_of_word(text, at);
  if (std::isdigit(static_cast<unsigned char>(text[at]))) {
    while (end < text.size() && (name_char(text[end]) || text[end] == '.')) ++end;
  }
  return end;
}

/// The words of a line: its names and numbers, and every other character but a space or a tab on its own. Nothing for
/// a line that is no directive, which is all that its callers read.
std::vector<std::string_view> words_of(std::string_view line) {
  std::vector<std::string_view> words;
  if (const std::size_t first = line.find_first_not_of(" \t"); first == line.npos || line[first] != '#') return words;
  for (std::size_t at = 0; at < line.size();) {
    const std::size_t stop = end_of_token(line, at);
    if (line[at] != ' ' && line[at] != '\t') words.push_back(line.substr(at, stop - at));
    at = stop;
  }
  return words;
}

/// `text` with each of its names that `names` holds replaced by its value there, and with `unsuffixed`, each float
/// without its suffix. Numbers are passed over whole.
std::string renamed(std::string_view text, const std::unordered_map<std::string, std::string>& names,
                    bool unsuffixed = false) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = end_of_token(text, at);
    std::string_view token = text.substr(at, end - at);
    const bool number = std::isdigit(static_cast<unsigned char>(token[0])) || token[0] == '.';
    if (unsuffixed && number && token.size() > 1 && (token.back() | 0x20) == 'f' &&
        token.find_first_of(".eE") != token.npos && (token[1] | 0x20) != 'x')
      token.remove_suffix(1);
    const auto found = name_start(text[at]) ? names.find(std::string(token)) : names.end();
    out += found != names.end() ? std::string_view(found->second) : token;
    at = end;
  }
  return out;
}

/// Each line of `text` in turn, with the same line of `code`, its comments blanked, without their ends.
template <typename Visit>
void for_each_line(std::string_view text, std::string_view code, Visit&& visit) {
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    visit(text.substr(start, end - start), code.substr(start, end - start), end == text.size());
    start = end + 1;
  }
}

/// The value of an integer that a directive spells, saturated past 64 bits; nothing for another word.
std::optional<std::uint64_t> integer_of(std::string_view word) {
  if (word.empty() || !std::isdigit(static_cast<unsigned char>(word[0]))) return std::nullopt;
  unsigned base = 10;
  std::size_t at = 0;
  if (word.size() > 1 && word[0] == '0' && (word[1] | 0x20) == 'x') {
    base = 16, at = 2;
  } else if (word[0] == '0') {
    base = 8;
  }
  std::uint64_t value = 0;
  for (; at < word.size(); ++at) {
    const char c = static_cast<char>(word[at] | 0x20);
    const unsigned digit = c >= '0' && c <= '9'   ? unsigned(c - '0')
                           : c >= 'a' && c <= 'f' ? unsigned(c - 'a' + 10)
                                                  : 99;
    if (digit >= base) break;
    value = add(multiply(value, base), digit);
  }
  return value;
}

}  // namespace

std::string normalised(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  std::size_t joined = 0;  // lines joined to the one read, to follow it
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char c = text[at];
    if (c == '\\' && at + 1 < text.size() && (text[at + 1] == '\n' || text[at + 1] == '\r')) {
      at += text.compare(at + 1, 2, "\r\n") == 0 ? 2 : 1;
      ++joined;
    } else if (c == '\n' || c == '\r') {
      out.append(joined + 1, '\n');
      joined = 0;
      if (c == '\r' && at + 1 < text.size() && text[at + 1] == '\n') ++at;
    } else {
      out += c == '\f' || c == '\v' ? ' ' : c;
    }
  }
  // A directive ends with its line, as drivers read one that ends the text; the front end's preprocessor refuses some
  // without a line end.
  const std::size_t last = out.find_last_of('\n') + 1;  // 0 where there is none
  if (const std::size_t first = out.find_first_not_of(" \t", last); first != out.npos && out[first] == '#') out += '\n';
  out.append(joined, '\n');
  return out;
}

std::optional<Source> reading_source(std::string_view original,
                                     const std::unordered_set<std::string_view>& unknown_required,
                                     const std::map<std::string_view, bool>& driver_macros) {
  // Drivers take comments before a text's version line, which the front end takes in an ES text only on its first
  // line: the line moves there, and the comments before it are blanked, every line kept.
  std::string moved;
  std::string_view text = original;
  if (const std::string before = without_comments(text); before.find_first_not_of(" \t\n") != before.npos) {
    const std::size_t first = before.find_first_not_of(" \t\n");
    const std::size_t end = std::min(before.find('\n', first), before.size());
    const std::string line = before.substr(first, end - first);
    const std::vector<std::string_view> words = words_of(line);
    if (first > 0 && words.size() >= 2 && words[0] == "#" && words[1] == "version") {
      moved = line;
      for (std::size_t at = 0; at < first; ++at) moved += text[at] == '\n' ? '\n' : ' ';
      moved.append(line.size(), ' ');
      moved += text.substr(end);
      text = moved;
    }
  }
  const std::string code = without_comments(text);
  // The names that the text uses as macros, where the `#extension` lines, which keep theirs, do not count.
  std::string used = code;
  for_each_line(code, code, [&](std::string_view line, std::string_view, bool) {
    const std::vector<std::string_view> words = words_of(line);
    if (words.size() >= 2 && words[0] == "#" && words[1] == "extension")
      std::fill_n(used.begin() + (line.data() - code.data()), line.size(), ' ');
  });
  Source source;
  std::unordered_map<std::string, std::string> renaming;  // the names that stand for others, by those names
  const auto stand_in = [&](std::string_view name, std::string other) {
    renaming.emplace(std::string(name), other);
    source.stand_ins.emplace_back(std::move(other), std::string(name));
  };
  for (const auto& [name, defined] : driver_macros) {
    if (!names(used, name)) continue;
    stand_in(name, "tvc_extension_" + std::string(name));
    if (defined) source.preamble += "#define tvc_extension_" + std::string(name) + " 1\n";
  }
  // The driver defines the macro of each extension that it takes, as it must for a required one.
  for (const std::string_view name : unknown_required) {
    if (driver_macros.contains(name) || !names(used, name)) continue;
    stand_in(name, "tvc_extension_" + std::string(name));
    source.preamble += "#define tvc_extension_" + std::string(name) + " 1\n";
  }
  // The front end's version macro is no macro that `defined` finds.
  if (names(code, "__VERSION__")) {
    const std::string line = version_line(text);
    const std::vector<std::string_view> words = words_of(line);
    stand_in("__VERSION__", "tvc_version");
    source.preamble += "#define tvc_version " + std::string(words.size() >= 3 ? words[2] : "110") + "\n";
  }
  if ((!source.stand_ins.empty() || !unknown_required.empty()) && code.find("##") != code.npos) return std::nullopt;
  for (std::size_t at = 0; at < code.size();) {
    const std::size_t end = end_of_token(code, at);
    const std::string_view word = std::string_view(code).substr(at, end - at);
    if (word.size() > kLongestName && name_start(word[0]) && !renaming.contains(std::string(word)))
      stand_in(word, "tvc_name_" + std::to_string(renaming.size()));
    at = end;
  }
  for (const auto& [other, name] : source.stand_ins) {
    if (names(code, other)) return std::nullopt;
  }

  // GLSL 1.10 has no suffix for floats, which drivers take there too: 1.0f is 1.0.
  const std::string head = version_line(text);
  const bool unsuffixed = head.empty() || std::atoi(head.c_str() + 8) == 110;

  // The object-like macros that hold `defined`, each defined once and never undefined, for the conditions that use
  // them: a driver reads what they hold as if it stood in the condition.
  std::unordered_map<std::string_view, std::string_view> tests;
  std::unordered_set<std::string_view> redefined;
  for_each_line(text, code, [&](std::string_view, std::string_view line, bool) {
    const std::vector<std::string_view> words = words_of(line);
    if (words.size() < 3 || words[0] != "#" || (words[1] != "define" && words[1] != "undef")) return;
    const std::size_t body = static_cast<std::size_t>(words[2].data() - line.data()) + words[2].size();
    const bool function_like = body < line.size() && line[body] == '(';
    if (words[1] == "undef" || function_like || !tests.emplace(words[2], line.substr(body)).second)
      redefined.insert(words[2]);
  });
  std::erase_if(tests,
                [&](const auto& test) { return redefined.contains(test.first) || !names(test.second, "defined"); });

  for_each_line(text, code, [&](std::string_view original, std::string_view line, bool last) {
    const std::vector<std::string_view> words = words_of(line);
    const bool directive = words.size() >= 2 && words[0] == "#";
    if (directive && words[1] == "extension") {
      std::string kept(original);
      if (words.size() == 5 && words[4] == "require" && unknown_required.contains(words[2]))
        kept.replace(static_cast<std::size_t>(words[4].data() - line.data()), 7, "enable ");
      source.text += kept;
    } else if (directive && (words[1] == "if" || words[1] == "elif")) {
      std::string condition(line);
      for (int pass = 0; pass < 8; ++pass) {
        std::string spelled;
        bool changed = false;
        for (std::size_t at = 0; at < condition.size();) {
          const std::size_t end = end_of_token(condition, at);
          const std::string_view word = std::string_view(condition).substr(at, end - at);
          const auto found = tests.find(word);
          changed |= found != tests.end();
          spelled += found != tests.end() ? found->second : word;
          at = end;
        }
        condition = std::move(spelled);
        if (!changed) break;
      }
      std::string bounded;
      for (std::size_t at = 0; at < condition.size();) {
        const std::size_t end = end_of_token(condition, at);
        const std::string_view word = std::string_view(condition).substr(at, end - at);
        const std::optional<std::uint64_t> value = integer_of(word);
        bounded += value && *value > UINT32_MAX ? std::string_view("2147483647") : word;
        at = end;
      }
      source.text += renaming.empty() ? bounded : renamed(bounded, renaming);
    } else {
      source.text += renaming.empty() && !unsuffixed ? std::string(original) : renamed(original, renaming, unsuffixed);
    }
    if (!last) source.text += '\n';
  });
  return source;
}

std::string driver_text(std::string_view expanded, const Source& source,
                        const std::unordered_set<std::string_view>& unknown_required) {
  std::unordered_map<std::string, std::string> names;
  for (const auto& [other, name] : source.stand_ins) names.emplace(other, name);
  // The front end gives a pragma's words with no space between them: the driver is given the text's own line.
  const auto compact = [](std::string_view line) {
    std::string out;
    for (const char c : line.substr(0, line.find("//")))
      if (c != ' ' && c != '\t') out += c;
    return out;
  };
  const auto is_pragma = [](std::string_view line) {
    const std::vector<std::string_view> words = words_of(line);
    return words.size() >= 2 && words[0] == "#" && words[1] == "pragma";
  };
  // The source's pragmas, their comments blanked, by their compacted words and by their lines. The front end mangles
  // what its language has no token for (a quoted string), so a pragma that is not found by its words is the one on
  // its line, where the front end keeps every line.
  const std::string code = without_comments(source.text);
  std::unordered_map<std::string, std::string_view> pragmas;
  std::vector<std::string_view> pragma_lines;
  for_each_line(code, code, [&](std::string_view line, std::string_view, bool) {
    const bool pragma = is_pragma(line);
    pragma_lines.push_back(pragma ? line : std::string_view());
    if (pragma) pragmas.emplace(compact(line), line);
  });
  std::string out;
  out.reserve(expanded.size());
  std::size_t number = 0;
  for_each_line(expanded, expanded, [&](std::string_view line, std::string_view, bool last) {
    const std::vector<std::string_view> words = words_of(line);
    std::string_view pragma;
    if (words.size() >= 2 && words[0] == "#" && words[1] == "pragma") {
      if (const auto found = pragmas.find(compact(line)); found != pragmas.end()) {
        pragma = found->second;
      } else if (number < pragma_lines.size()) {
        pragma = pragma_lines[number];
      }
    }
    ++number;
    if (words.size() == 5 && words[0] == "#" && words[1] == "extension" && words[4] == "enable" &&
        unknown_required.contains(words[2])) {
      out += "#extension " + std::string(words[2]) + " : require";
    } else if (!pragma.empty()) {
      // Without the blanks that its comments left at its end.
      while (pragma.ends_with(' ') || pragma.ends_with('\t')) pragma.remove_suffix(1);
      out += names.empty() ? std::string(pragma) : renamed(pragma, names);
    } else {
      out += names.empty() ? std::string(line) : renamed(line, names);
    }
    if (!last) out += '\n';
  });
  return out;
}

std::optional<std::string> without_preprocessor(const Source& source) {
  if (!source.preamble.empty() || !source.stand_ins.empty()) return std::nullopt;
  bool left_open = false;
  const std::string code = without_comments(source.text, &left_open);
  if (left_open) return std::nullopt;
  std::string out;
  out.reserve(code.size());
  bool plain = true;
  for_each_line(code, code, [&](std::string_view line, std::string_view, bool last) {
    if (!plain) return;
    if (const std::vector<std::string_view> words = words_of(line); !words.empty()) {
      // The version and the extensions, as the front end gives them.
      plain = words.size() >= 2 && (words[1] == "version" || words[1] == "extension");
      out += '#';
      for (std::size_t i = 1; i < words.size(); ++i) {
        out += words[i];
        if (i + 1 < words.size()) out += ' ';
      }
    } else {
      for (std::size_t at = 0; at < line.size() && plain;) {
        const char c = line[at];
        const std::size_t end = end_of_word(line, at);
        // Each name that a macro of the front end's or of a driver's may have begins so.
        if (name_start(c) && (at == 0 || !name_char(line[at - 1]))) {
          const std::string_view word = line.substr(at, end - at);
          plain = !word.starts_with("GL_") && !word.starts_with("__") && word != "subroutine";
        } else {
          plain = c != '#' && ((c >= ' ' && c <= '~') || c == '\t');
        }
        at = end;
      }
      out += line;
    }
    if (!last) out += '\n';
  });
  if (!plain) return std::nullopt;
  return out;
}

std::vector<std::string> required_extensions(std::string_view text, bool outside_conditions) {
  std::vector<std::string> required;
  const std::string code = without_comments(text);
  std::size_t depth = 0;  // of the conditions around a line
  for_each_line(code, code, [&](std::string_view line, std::string_view, bool) {
    const std::vector<std::string_view> words = words_of(line);
    if (words.size() < 2 || words[0] != "#") return;
    if (words[1] == "if" || words[1] == "ifdef" || words[1] == "ifndef") ++depth;
    if (words[1] == "endif" && depth > 0) --depth;
    if (words.size() == 5 && words[1] == "extension" && words[3] == ":" && words[4] == "require" &&
        (depth == 0 || !outside_conditions))
      required.emplace_back(words[2]);
  });
  return required;
}

std::string version_line(std::string_view text) {
  const std::string code = without_comments(text);
  const std::size_t first = code.find_first_not_of(" \t\n");
  if (first == code.npos || code[first] != '#') return {};
  std::string line = "#";
  for (std::size_t at = first + 1; at < code.size() && code[at] != '\n';) {
    const std::size_t end = std::min(code.find_first_of(" \t\r\n", at), code.size());
    if (end > at) line += (line.size() > 1 ? " " : "") + code.substr(at, end - at);
    at = code[end] == '\n' ? end : end + 1;
  }
  return line.starts_with("#version") ? line + '\n' : std::string();
}

std::vector<std::string> tested_extensions(std::string_view text) {
  static const std::unordered_set<std::string_view> kLanguageMacros = {
      "GL_ES",         "GL_FRAGMENT_PRECISION_HIGH", "GL_SPIRV", "GL_core_profile", "GL_compatibility_profile",
      "GL_es_profile", "GL_KHR_vulkan_glsl"};
  std::vector<std::string_view> tested;
  std::unordered_set<std::string_view> required;
  bool continued = false;
  std::size_t depth = 0;  // of the conditions around a line
  const std::string code = without_comments(text);
  for (std::size_t start = 0; start < code.size();) {
    const std::size_t end = std::min(code.find('\n', start), code.size());
    const std::string_view line = std::string_view(code).substr(start, end - start);
    start = end + 1;
    const std::size_t first = line.find_first_not_of(" \t");
    const bool continuation = continued;
    const bool directive = continuation || (first != line.npos && line[first] == '#');
    continued =
        directive && line.find_last_not_of(" \t\r") != line.npos && line[line.find_last_not_of(" \t\r")] == '\\';
    if (!directive) continue;
    std::vector<std::string_view> words;
    for (std::size_t at = 0; at < line.size();) {
      const std::size_t stop = end_of_word(line, at);
      if (name_start(line[at])) words.push_back(line.substr(at, stop - at));
      at = stop;
    }
    if (words.empty()) continue;
    if (!continuation && (words[0] == "if" || words[0] == "ifdef" || words[0] == "ifndef")) ++depth;
    if (!continuation && words[0] == "endif" && depth > 0) --depth;
    // Outside any condition, a required extension is one that the driver takes, or it refuses the text.
    if (!continuation && words[0] == "extension" && words.size() >= 3 && words.back() == "require" && depth == 0)
      required.insert(words[1]);
    if (continuation || words[0] == "if" || words[0] == "ifdef" || words[0] == "ifndef" || words[0] == "elif" ||
        words[0] == "define") {
      for (const std::string_view word : words) {
        if (word.starts_with("GL_") && !kLanguageMacros.contains(word)) tested.push_back(word);
      }
    }
  }
  std::erase_if(tested, [&](std::string_view name) { return required.contains(name); });
  return std::vector<std::string>(tested.begin(), tested.end());
}

namespace {

/// A number that a call's argument spells, with its sign, or nothing for another argument.
struct Literal {
  bool floating = false, unsigned_ = false, wide = false;  ///< wide: a double's `lf`
  double value = 0;
};

std::optional<Literal> literal_of(std::string_view text) {
  const auto trimmed = [](std::string_view part) {
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.front()))) part.remove_prefix(1);
    while (!part.empty() && std::isspace(static_cast<unsigned char>(part.back()))) part.remove_suffix(1);
    return part;
  };
  text = trimmed(text);
  bool negative = false;
  if (text.starts_with('-')) {
    negative = true;
    text = trimmed(text.substr(1));
  }
  if (text.empty() || !(std::isdigit(static_cast<unsigned char>(text[0])) || text[0] == '.')) return std::nullopt;
  Literal literal;
  std::string digits(text);
  if (digits.ends_with("lf") || digits.ends_with("LF")) {
    literal.wide = literal.floating = true;
    digits.resize(digits.size() - 2);
  } else if (digits.size() > 2 && digits[1] != 'x' && digits[1] != 'X' && (digits.back() | 0x20) == 'f') {
    literal.floating = true;
    digits.pop_back();
  } else if ((digits.back() | 0x20) == 'u') {
    literal.unsigned_ = true;
    digits.pop_back();
  }
  const bool hex = digits.size() > 1 && digits[0] == '0' && (digits[1] | 0x20) == 'x';
  literal.floating |= !hex && digits.find_first_of(".eE") != digits.npos;
  char* end = nullptr;
  if (literal.floating) {
    literal.value = std::strtod(digits.c_str(), &end);
  } else {
    const unsigned long long value = std::strtoull(digits.c_str(), &end, hex ? 16 : digits[0] == '0' ? 8 : 10);
    if (value > UINT32_MAX) return std::nullopt;
    literal.value = static_cast<double>(static_cast<std::uint32_t>(value));
  }
  if (!end || *end != '\0') return std::nullopt;
  if (negative) {
    if (literal.unsigned_) return std::nullopt;
    literal.value = -literal.value;
  }
  return literal;
}

/// The value of a call of the built-in `name` on `arguments`, as GLSL spells it, or nothing for another call.
std::optional<std::string> folded_call(std::string_view name, const std::vector<Literal>& arguments) {
  const auto bits = [](const Literal& literal) {
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(literal.value));
  };
  const auto integer = [](std::int64_t value, bool unsigned_) {
    return unsigned_   ? std::to_string(static_cast<std::uint32_t>(value)) + "u"
           : value < 0 ? "(" + std::to_string(value) + ")"
                       : std::to_string(value);
  };
  const auto floating = [](double value, bool wide) {
    char spelled[40];
    std::snprintf(spelled, sizeof spelled, wide ? "%.17g" : "%.9g", wide ? value : double(float(value)));
    std::string out = spelled;
    if (out.find_first_of(".en") == out.npos) out += ".0";
    if (out.find_first_of("ni") != out.npos) return std::string();  // no literal spells it
    out += wide ? "lf" : "";
    return value < 0 ? "(" + out + ")" : out;
  };
  const bool integers = std::ranges::none_of(arguments, &Literal::floating);
  if (arguments.size() == 1 && integers && (name == "bitCount" || name == "findLSB" || name == "findMSB")) {
    std::uint32_t value = bits(arguments[0]);
    if (name == "bitCount") return integer(std::popcount(value), false);
    if (name == "findLSB") return integer(value ? std::countr_zero(value) : -1, false);
    if (!arguments[0].unsigned_ && (value & 0x80000000u)) value = ~value;  // a negative one's highest 0
    return integer(value ? 31 - std::countl_zero(value) : -1, false);
  }
  if (name == "bitfieldExtract" && arguments.size() == 3 && integers && !arguments[1].unsigned_ &&
      !arguments[2].unsigned_) {
    const std::int64_t offset = static_cast<std::int64_t>(arguments[1].value);
    const std::int64_t count = static_cast<std::int64_t>(arguments[2].value);
    if (offset < 0 || count < 0 || offset + count > 32) return std::nullopt;
    if (count == 0) return integer(0, arguments[0].unsigned_);
    const std::uint64_t field = (std::uint64_t{bits(arguments[0])} >> offset) & ((std::uint64_t{1} << count) - 1);
    const bool sign = !arguments[0].unsigned_ && (field >> (count - 1)) & 1;
    return integer(
        sign ? static_cast<std::int64_t>(field) - (std::int64_t{1} << count) : static_cast<std::int64_t>(field),
        arguments[0].unsigned_);
  }
  const bool wide = std::ranges::any_of(arguments, &Literal::wide);
  if (name == "fma" && arguments.size() == 3 && std::ranges::all_of(arguments, &Literal::floating)) {
    const std::string out =
        wide ? floating(std::fma(arguments[0].value, arguments[1].value, arguments[2].value), true)
             : floating(std::fma(float(arguments[0].value), float(arguments[1].value), float(arguments[2].value)),
                        false);
    return out.empty() ? std::nullopt : std::optional(out);
  }
  if (name == "ldexp" && arguments.size() == 2 && arguments[0].floating && !arguments[1].floating &&
      !arguments[1].unsigned_ && std::abs(arguments[1].value) < 2048) {
    const int exponent = static_cast<int>(arguments[1].value);
    const std::string out = wide ? floating(std::ldexp(arguments[0].value, exponent), true)
                                 : floating(std::ldexp(float(arguments[0].value), exponent), false);
    return out.empty() ? std::nullopt : std::optional(out);
  }
  return std::nullopt;
}

}  // namespace

std::string with_builtins_folded(std::string_view text) {
  std::unordered_set<std::string_view> builtins = {"bitCount", "findLSB", "findMSB", "bitfieldExtract", "fma", "ldexp"};
  // A name that the text declares itself, as a function, variable or member, is the text's own and keeps its calls:
  // a declared name follows its type (a word other than `return`, or an array's `]`).
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = end_of_token(text, at);
    const std::string_view word = text.substr(at, end - at);
    if (builtins.contains(word) && (at == 0 || !name_char(text[at - 1]))) {
      std::size_t before = at;
      while (before > 0 && (text[before - 1] == ' ' || text[before - 1] == '\t' || text[before - 1] == '\n')) --before;
      std::size_t start = before;
      while (start > 0 && name_char(text[start - 1])) --start;
      const std::string_view previous = text.substr(start, before - start);
      if ((before > 0 && text[before - 1] == ']') ||
          (!previous.empty() && previous != "return" && !std::isdigit(static_cast<unsigned char>(previous[0]))))
        builtins.erase(word);
    }
    at = end;
  }
  if (builtins.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t end = end_of_token(text, at);
    const std::string_view word = text.substr(at, end - at);
    std::size_t open = end;
    while (open < text.size() && (text[open] == ' ' || text[open] == '\t')) ++open;
    const std::size_t close = open < text.size() && text[open] == '(' ? text.find(')', open) : text.npos;
    if (builtins.contains(word) && (at == 0 || !name_char(text[at - 1])) && close != text.npos) {
      std::vector<Literal> arguments;
      bool literal = true;
      for (std::size_t from = open + 1; literal && from <= close;) {
        const std::size_t comma = std::min(text.find(',', from), close);
        const std::optional<Literal> argument = literal_of(text.substr(from, comma - from));
        literal = argument.has_value();
        if (argument) arguments.push_back(*argument);
        from = comma + 1;
      }
      if (const std::optional<std::string> value = literal ? folded_call(word, arguments) : std::nullopt) {
        out += *value;
        out.append(static_cast<std::size_t>(std::count(text.begin() + at, text.begin() + close, '\n')), '\n');
        at = close + 1;
        continue;
      }
    }
    out += word;
    at = end;
  }
  return out;
}

}  // namespace tvc::glsl
