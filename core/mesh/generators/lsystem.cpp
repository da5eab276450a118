#include "core/mesh/generators/lsystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <utility>

#include "core/runtime/log.h"

namespace tvc {
namespace {

constexpr int kMinSlices = 3;
constexpr size_t kMaxPoints = 1'000'000;
constexpr size_t kMaxSteps = 10'000'000;
constexpr size_t kMaxNesting = 100'000;

enum class Action { rotate, translate, scale, scale_all, tube, connect, call };

struct Command {
  Action action;
  int axis = 0;
  float value = 0;
  std::string_view callee = {};
};

constexpr std::pair<std::string_view, Command> kTurtleWords[] = {
    {"rx", {Action::rotate, 0}},    {"ry", {Action::rotate, 1}},    {"rz", {Action::rotate, 2}},
    {"tx", {Action::translate, 0}}, {"ty", {Action::translate, 1}}, {"tz", {Action::translate, 2}},
    {"sx", {Action::scale, 0}},     {"sy", {Action::scale, 1}},     {"sz", {Action::scale, 2}},
    {"sa", {Action::scale_all}}};

struct Rule {
  uint64_t weight_so_far;  ///< Its own weight plus those of the earlier rules of its name.
  std::vector<Command> commands;
};

struct Program {
  std::vector<Command> start;
  std::map<std::string_view, std::vector<Rule>> rules;
};

template <class Number>
bool parse_number(std::string_view word, Number& number) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), number);
  return error == std::errc() && end == word.data() + word.size();
}

class Parser {
 public:
  explicit Parser(std::string_view text) : text_(text) {}

  std::optional<Program> parse() {
    while (!next_word().empty()) {
      if (!parse_statement()) return refuse(word_);
    }
    for (const std::string_view name : callees_) {
      if (!program_.rules.contains(name)) return refuse(name);
    }
    return std::move(program_);
  }

 private:
  static std::nullopt_t refuse(std::string_view word) {
    tracef_error("L-system - the program is not understood at \"%s\".", std::string(word).c_str());
    return std::nullopt;
  }

  std::string_view next_word() { return word_ = utils::take_word(text_); }

  bool parse_statement() {
    if (word_ == "rule") return parse_rule();
    if (word_ == "call") {
      callees_.push_back(next_word());
      commands_->push_back({.action = Action::call, .callee = word_});
      return true;
    }
    if (word_ == "shape") {
      commands_->push_back({next_word() == "tube" ? Action::tube : Action::connect});
      return word_ == "tube" || word_ == "connect";
    }
    for (const auto& [word, command] : kTurtleWords) {
      if (word == word_) return parse_value(commands_->emplace_back(command).value);
    }
    return false;
  }

  bool parse_rule() {
    const size_t dot = next_word().find('.');
    const std::string_view name = word_.substr(0, dot);
    uint32_t weight = 1;
    if (name.empty() || (dot != word_.npos && !parse_number(word_.substr(dot + 1), weight))) return false;
    std::vector<Rule>& rules = program_.rules[name];
    rules.push_back({weight + (rules.empty() ? 0 : rules.back().weight_so_far), {}});
    commands_ = &rules.back().commands;
    return true;
  }

  bool parse_value(float& value) {
    const bool negative = next_word() == "-";
    if (!parse_number(negative ? next_word() : word_, value)) return false;
    if (negative) value = -value;
    return std::isfinite(value);
  }

  std::string_view text_;
  std::string_view word_;
  Program program_;
  std::vector<Command>* commands_ = &program_.start;
  std::vector<std::string_view> callees_;
};

struct Turtle {
  vec3 position;
  std::array<vec3, 3> axes{kAxisX, kAxisY, kAxisZ};
  std::array<float, 3> scale{1, 1, 1};
  std::optional<uint32_t> last_ring;  ///< The first point of the ring that ends its latest tube.

  vec3 step(int axis, float distance) const { return axes[axis] * (distance * scale[axis]); }

  void rotate(int axis, float degrees) {
    const float cosine = std::cos(degrees * kRadiansPerDegree), sine = std::sin(degrees * kRadiansPerDegree);
    vec3& first = axes[(axis + 1) % 3];
    vec3& second = axes[(axis + 2) % 3];
    const vec3 turned = first * cosine - second * sine;
    second = second * cosine + first * sine;
    first = turned;
  }
};

class Grower {
 public:
  Grower(const Program& program, int slices, int maximum_depth)
      : program_(program), slices_(slices), maximum_depth_(std::max(maximum_depth, 0)) {}

  Shape grow() {
    calls_.push_back({program_.start, {}});
    for (size_t steps = 0; !calls_.empty(); ++steps) {
      if (steps > kMaxSteps || calls_.size() > kMaxNesting || shape_.points.size() > kMaxPoints) {
        tracef_error("L-system - the program grows too large at depth %zu.", maximum_depth_);
        return {};
      }
      Call& call = calls_.back();
      if (call.remaining.empty()) {
        calls_.pop_back();
      } else {
        run(std::exchange(call.remaining, call.remaining.subspan(1)).front(), call.turtle);
      }
    }
    return std::move(shape_);
  }

 private:
  struct Call {
    std::span<const Command> remaining;
    Turtle turtle;
  };

  void run(const Command& command, Turtle& turtle) {
    switch (command.action) {
      case Action::rotate:
        return turtle.rotate(command.axis, command.value);
      case Action::translate:
        turtle.position += turtle.step(command.axis, command.value);
        return;
      case Action::scale:
        turtle.scale[command.axis] *= command.value;
        return;
      case Action::scale_all:
        for (float& scale : turtle.scale) scale *= command.value;
        return;
      case Action::tube:
        turtle.last_ring.reset();
        return extend_tube(turtle);
      case Action::connect:
        return extend_tube(turtle);
      case Action::call:
        return call(program_.rules.at(command.callee), turtle);
    }
  }

  void call(const std::vector<Rule>& rules, const Turtle& turtle) {
    const uint64_t total_weight = rules.back().weight_so_far;
    if (calls_.size() > maximum_depth_ || total_weight == 0) return;
    const auto rule = std::ranges::upper_bound(rules, generator_() % total_weight, {}, &Rule::weight_so_far);
    calls_.push_back({rule->commands, turtle});
  }

  uint32_t add_ring(const Turtle& turtle, float z) {
    const uint32_t first = shape_.points.size();
    for (uint32_t i = 0; i < slices_; ++i) {
      const float x = std::cos(2 * kPi * i / slices_), y = std::sin(2 * kPi * i / slices_);
      shape_.points.push_back(turtle.position + turtle.step(0, x) + turtle.step(1, y) + turtle.step(2, z));
      shape_.normals.push_back(
          (turtle.axes[0] * (x * turtle.scale[1]) + turtle.axes[1] * (y * turtle.scale[0])).normalized());
    }
    return first;
  }

  void extend_tube(Turtle& turtle) {
    const uint32_t start = turtle.last_ring ? *turtle.last_ring : add_ring(turtle, 0);
    const uint32_t end = add_ring(turtle, 1);
    for (uint32_t i = 0; i < slices_; ++i) {
      const uint32_t next = (i + 1) % slices_;
      shape_.faces.push_back({start + i, start + next, end + i});
      shape_.faces.push_back({end + i, start + next, end + next});
    }
    turtle.last_ring = end;
  }

  const Program& program_;
  const uint32_t slices_;
  const size_t maximum_depth_;
  std::mt19937_64 generator_;
  std::vector<Call> calls_;
  Shape shape_;
};

}  // namespace

Shape grow_lsystem(std::string_view program, int slices, int maximum_depth) {
  if (slices < kMinSlices || size_t(slices) > kMaxPoints) return {};
  const std::optional<Program> parsed = Parser(program).parse();
  return parsed ? Grower(*parsed, slices, maximum_depth).grow() : Shape();
}

}  // namespace tvc
