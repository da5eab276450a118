#include "core/render/fonts/charstrings.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

namespace tvc {
namespace {

/// Nesting of subroutines deeper than the library follows: what goes deeper is broken, not costly, but the count
/// must stop somewhere.
constexpr unsigned kDeepestNesting = 64;
/// The formats' own limit; a hint mask takes a bit for each.
constexpr std::uint32_t kMostStems = 96;
/// In place of a number of stems, in the state of a subroutine that reads no hint mask: what it runs is the same for
/// any number of stems, to which it adds its own.
constexpr std::uint32_t kAnyStems = UINT32_MAX;
/// The count's own work, in steps of reading one byte: each byte of a CFF table may be read in this many states
/// before the count gives up, which the fonts that systems install never need more than three of.
constexpr std::uint64_t kStepsPerByte = 64, kFreeSteps = std::uint64_t{1} << 20;
/// What entering a subroutine in a state that it was not counted in costs besides its bytes: the state is kept, in
/// about a hundred bytes, and the operands that it starts with are copied, at a step each. Charged so that neither
/// the memory nor the copying can grow past what the table's bytes pay for: at most some fifteen bytes kept for each
/// of the table's. The installed fonts spend less than a tenth of their steps on it.
constexpr std::uint64_t kStepsPerState = 512;

static_assert(kMostCharstringOperations == 32768, "the line below names the limit");
constexpr const char* kTooMuch =
    "a glyph runs more than 32768 charstring operators and operands, with the subroutines that it calls";
constexpr const char* kComputedCall = "a glyph calls a subroutine by a number that it computes";
constexpr const char* kRecursion = "a glyph's subroutines call themselves";
constexpr const char* kTooDeep = "a glyph's subroutines nest more than 64 deep";
constexpr const char* kLateHints = "a glyph declares stem hints after its hint mask";
constexpr const char* kTooManyStems = "a glyph has more than 96 stem hints";
constexpr const char* kTooManyOperands[] = {"a glyph stacks more than 48 operands",
                                            "a glyph stacks more than 513 operands",
                                            "a glyph stacks more than 1024 operands"};
constexpr const char* kUnknownOperator = "a charstring holds an operator that its format lacks";
constexpr const char* kComputedBlend = "a glyph blends or chooses variation data by a number that it computes";
constexpr const char* kBlendTooLarge = "a glyph blends more than 513 numbers at once";
constexpr const char* kTangled = "its subroutines are called in too many states to count what its glyphs run";
constexpr const char* kUnreadable = "its charstrings cannot be followed to count what its glyphs run";

enum class Dialect { kType2, kCff2, kType1 };

/// The most operands that a program of a dialect may stack: the formats' own limits, past which the library stops the
/// glyph, for Type 2 and CFF2. In Type 1 the count keeps only what a program stacks itself (see Counter::call), which
/// its own bytes pay for, so a looser bound serves there. The lines of kTooManyOperands name them.
constexpr std::size_t kDeepestStack[] = {48, 513, 1024};

/// What the reading of a program depends on, as it is entered and as it is left.
struct State {
  std::uint32_t depth = 0;  ///< Operands on the stack.
  std::uint32_t stems = 0;
  bool masked = false;  ///< A hint mask has been read, after which no stem may be declared.
  std::uint32_t vsindex = 0;
  bool operator==(const State&) const = default;
};

struct Outcome {
  std::uint64_t operations = 0;
  State exit;
  /// The fewest operands on the stack at any point: those below it are the caller's still.
  std::uint32_t lowest = 0;
  bool ended = false;       ///< The glyph ended inside.
  bool accented = false;    ///< It ended as an accented glyph, made of two others.
  bool reads_mask = false;  ///< It, or a subroutine that it calls, reads a hint mask, whose length the stems give.
};

/// A subroutine counted in a state that it was entered in, or for any number of stems; nothing while it is being
/// counted.
struct Counted {
  State state;
  std::optional<Outcome> outcome;
};

struct StateHash {
  std::size_t operator()(const State& state) const {
    std::uint64_t h = 0xCBF29CE484222325u;
    for (const std::uint64_t part :
         {std::uint64_t{state.depth}, std::uint64_t{state.stems} << 1 | state.masked, std::uint64_t{state.vsindex}})
      h = (h ^ part) * 0x100000001B3u;
    return static_cast<std::size_t>(h ^ h >> 29);
  }
};

/// The states that one subroutine was counted in. Most subroutines are entered in a few, which a scan finds at once;
/// past those an index finds each, so that a font cannot make the look-up's work grow with the square of its states.
class Slot {
 public:
  std::vector<Counted> counted;

  const Counted* find(const State& state) const {
    if (index_.empty()) {
      for (const Counted& each : counted)
        if (each.state == state) return &each;
      return nullptr;
    }
    const auto found = index_.find(state);
    return found == index_.end() ? nullptr : &counted[found->second];
  }
  /// The place of `state`, added as being counted.
  std::size_t add(const State& state) {
    const std::size_t place = counted.size();
    counted.push_back({state, std::nullopt});
    if (!index_.empty()) {
      index_.emplace(state, place);
    } else if (counted.size() > kScanned) {
      for (std::size_t each = 0; each < counted.size(); ++each) index_.emplace(counted[each].state, each);
    }
    return place;
  }
  /// The state at `place` kept as `state` from now on.
  void rekey(std::size_t place, const State& state) {
    if (!index_.empty()) {
      const auto old = index_.find(counted[place].state);
      if (old != index_.end() && old->second == place) index_.erase(old);
      // A state counted twice keeps its first place: both hold the same outcome.
      index_.emplace(state, place);
    }
    counted[place].state = state;
  }

 private:
  static constexpr std::size_t kScanned = 8;
  std::unordered_map<State, std::size_t, StateHash> index_;
};

/// A value on the stack, as far as the count knows it: only numbers written in the program are known. Eight bytes, so
/// that the stack's size is a shift of its span.
struct Value {
  std::int32_t number = 0;
  bool known = false;
  /// Type 1: handed back by the other-subroutine of hint replacement, which gives either this number or 3.
  bool replaced = false;
};
static_assert(sizeof(Value) == 8);

/// A program's operands, in storage that the counter keeps for each level of nesting, so that counting a program
/// allocates nothing. No program stacks more than the format's limit and two: each token pushes one operand at most,
/// after the limit has been tested, and what a subroutine leaves was tested so too.
class Operands {
 public:
  Operands(std::vector<Value>& storage, std::size_t capacity, std::size_t depth) {
    if (storage.size() < capacity) storage.resize(capacity);
    data_ = storage.data();
    capacity_ = capacity;
    size_ = std::min(depth, capacity);
    std::fill_n(data_, size_, Value{});
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Value& back() { return data_[size_ - 1]; }
  Value& operator[](std::size_t i) { return data_[i]; }
  Value* begin() { return data_; }
  Value* end() { return data_ + size_; }
  void push_back(Value value) {
    if (size_ < capacity_) data_[size_++] = value;
  }
  void emplace_back() { push_back({}); }
  void pop_back() { --size_; }
  void clear() { size_ = 0; }
  void resize(std::size_t size) {
    size = std::min(size, capacity_);
    if (size > size_) std::fill(data_ + size_, data_ + size, Value{});
    size_ = size;
  }

 private:
  Value* data_;
  std::size_t size_, capacity_;
};

/// Where a program finds its subroutines.
class Library {
 public:
  struct Subroutine {
    ByteView program;
    /// Its place among all of the font's subroutines, from 0 on and without gaps, which names it alone.
    std::size_t slot;
  };

  virtual ~Library() = default;
  /// Nothing for a number that the font lacks.
  virtual std::optional<Subroutine> subroutine(bool global, std::int64_t number, std::uint32_t dict) = 0;
  /// The number of regions that a blend of this variation data mixes; nothing for data that the font lacks.
  virtual std::optional<std::uint32_t> regions(std::uint32_t) const { return std::nullopt; }
};

class Counter {
 public:
  Counter(Dialect dialect, Library& library, std::uint64_t steps)
      : dialect_(dialect),
        deepest_stack_(kDeepestStack[static_cast<int>(dialect)]),
        library_(library),
        steps_left_(steps),
        stacks_(kDeepestNesting + 1) {}

  /// Nothing, and a fault, for a glyph that runs more than kMostCharstringOperations or whose count cannot be told.
  std::optional<Outcome> glyph(ByteView program, std::uint32_t dict, std::uint32_t vsindex) {
    State entry;
    entry.vsindex = vsindex;
    return run(program, entry, dict, 0);
  }
  const char* fault() const { return fault_; }

 private:
  std::optional<Outcome> refuse(const char* why) {
    fault_ = why;
    return std::nullopt;
  }
  /// False once the count's own work would pass its budget.
  bool spend(std::uint64_t steps) {
    if (steps > steps_left_) {
      steps_left_ = 0;
      return false;
    }
    steps_left_ -= steps;
    return true;
  }

  std::optional<Outcome> call(bool global, std::int64_t number, State entry, std::uint32_t dict, unsigned nesting) {
    if (nesting >= kDeepestNesting) return refuse(kTooDeep);
    // Type 1 programs are read the same in every state: only the number names one.
    if (dialect_ == Dialect::kType1) entry = {};
    const std::optional<Library::Subroutine> subroutine = library_.subroutine(global, number, dict);
    if (!subroutine) {
      // The library stops the glyph at a subroutine that the font lacks.
      Outcome missing;
      missing.exit = entry;
      missing.lowest = entry.depth;
      missing.ended = true;
      return missing;
    }
    const std::size_t slot = subroutine->slot;
    if (done_.size() <= slot) done_.resize(slot + 1);
    Slot& done = done_[slot];
    State any = entry;
    any.stems = kAnyStems;
    if (const Counted* counted = done.find(any)) {
      Outcome outcome = *counted->outcome;
      // Stems only grow, and are held at one past the most: so are they here.
      outcome.exit.stems = std::min(entry.stems + outcome.exit.stems, kMostStems + 1);
      return outcome;
    }
    if (const Counted* counted = done.find(entry)) {
      if (!counted->outcome) return refuse(kRecursion);
      return counted->outcome;
    }
    if (!spend(kStepsPerState + entry.depth)) return refuse(kTangled);
    // The calls inside may add to the slot's states, so the entry is found again by its place, which stays.
    const std::size_t place = done.add(entry);
    std::optional<Outcome> outcome = run(subroutine->program, entry, dict, nesting + 1);
    if (!outcome) return std::nullopt;
    Slot& slot_done = done_[slot];
    slot_done.counted[place].outcome = outcome;
    if (!outcome->reads_mask && outcome->exit.stems <= kMostStems) {
      // Kept once for any number of stems, with those that it adds.
      slot_done.counted[place].outcome->exit.stems -= entry.stems;
      slot_done.rekey(place, any);
    }
    return outcome;
  }

  std::optional<Outcome> run(ByteView program, State entry, std::uint32_t dict, unsigned nesting);

  Dialect dialect_;
  std::size_t deepest_stack_;
  Library& library_;
  std::uint64_t steps_left_;
  const char* fault_ = nullptr;
  /// By the subroutine's slot, the states that it was counted in.
  std::vector<Slot> done_;
  /// The storage of the operands of each level of nesting, kept from one program to the next.
  std::vector<std::vector<Value>> stacks_;
};

std::optional<Outcome> Counter::run(ByteView program, State entry, std::uint32_t dict, unsigned nesting) {
  Operands stack(stacks_[nesting], deepest_stack_ + 2, entry.depth);
  std::vector<Value> results;  // Type 1: what other-subroutines hand back, for `pop`
  Outcome out;
  out.lowest = entry.depth;
  State& state = out.exit;
  state = entry;
  const bool type1 = dialect_ == Dialect::kType1;
  // The budget and the count of operations, as locals while this program is read: written back for the calls that
  // spend the budget too, and at the end.
  std::uint64_t steps = steps_left_;
  std::uint64_t operations = 0;
  const auto take = [&](std::uint64_t spent) {
    if (spent > steps) return false;
    steps -= spent;
    return true;
  };

  const auto pop = [&]() -> Value {
    if (stack.empty()) return {};  // the library may go on from an empty stack: the count goes on too
    const Value top = stack.back();
    stack.pop_back();
    out.lowest = std::min(out.lowest, static_cast<std::uint32_t>(stack.size()));
    return top;
  };
  const auto drop = [&](std::size_t count) {
    for (std::size_t i = 0; i < count && !stack.empty(); ++i) pop();
  };
  const auto clear = [&] {
    stack.clear();
    out.lowest = 0;
  };
  const auto finish = [&](bool ended) {
    steps_left_ = steps;
    out.operations = operations;
    state.depth = static_cast<std::uint32_t>(stack.size());
    out.ended = ended;
    return out;
  };

  for (std::size_t at = 0; at < program.size();) {
    if (steps == 0) return refuse(kTangled);
    --steps;
    if (++operations > kMostCharstringOperations) return refuse(kTooMuch);
    if (stack.size() > deepest_stack_) return refuse(kTooManyOperands[static_cast<int>(dialect_)]);
    const std::uint8_t op = program[at++];
    const auto byte = [&](std::size_t i) -> std::int32_t { return at + i < program.size() ? program[at + i] : 0; };

    // Numbers.
    if (op >= 32 && op <= 246) {
      stack.push_back({op - 139, true});
      continue;
    }
    if (op >= 247 && op <= 254) {
      const std::int32_t magnitude = (op - (op <= 250 ? 247 : 251)) * 256 + byte(0) + 108;
      stack.push_back({op <= 250 ? magnitude : -magnitude, true});
      at += 1;
      continue;
    }
    if (op == 255) {
      // A whole number in Type 1; a fraction in Type 2, which no subroutine number is.
      const auto whole =
          static_cast<std::int32_t>(static_cast<std::uint32_t>(byte(0)) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3));
      stack.push_back({whole, type1});
      at += 4;
      continue;
    }
    if (op == 28 && !type1) {
      stack.push_back({static_cast<std::int16_t>(byte(0) << 8 | byte(1)), true});
      at += 2;
      continue;
    }

    switch (op) {
      case 18:
      case 23:  // hstemhm, vstemhm
        if (type1) return refuse(kUnknownOperator);
        [[fallthrough]];
      case 1:
      case 3:  // hstem, vstem
        if (!type1) {
          if (state.masked) return refuse(kLateHints);
          state.stems = std::min(state.stems + static_cast<std::uint32_t>(stack.size() / 2), kMostStems + 1);
        }
        clear();
        break;
      case 19:
      case 20: {  // hintmask, cntrmask
        if (type1) return refuse(kUnknownOperator);
        // Operands before the first mask declare vertical stems.
        if (stack.size() >= 2) {
          if (state.masked) return refuse(kLateHints);
          state.stems = std::min(state.stems + static_cast<std::uint32_t>(stack.size() / 2), kMostStems + 1);
        }
        clear();
        if (state.stems > kMostStems) return refuse(kTooManyStems);
        state.masked = true;
        out.reads_mask = true;
        at += (state.stems + 7) / 8;
        break;
      }
      case 4:
      case 5:
      case 6:
      case 7:
      case 8:
      case 21:
      case 22:
      case 30:
      case 31:  // moves, lines and curves
        clear();
        break;
      case 24:
      case 25:
      case 26:
      case 27:  // rcurveline, rlinecurve, vvcurveto, hhcurveto
        if (type1) return refuse(kUnknownOperator);
        clear();
        break;
      case 9:
      case 13:  // closepath, hsbw
        if (!type1) return refuse(kUnknownOperator);
        clear();
        break;
      case 10:
      case 29: {  // callsubr, callgsubr
        if (type1 && op == 29) return refuse(kUnknownOperator);
        const Value number = pop();
        if (!number.known) return refuse(kComputedCall);
        // Hint replacement in Type 1 calls either the number given or 3; both are counted.
        const std::int64_t numbers[] = {number.number, 3};
        for (std::size_t i = 0; i < (number.replaced && number.number != 3 ? 2 : 1); ++i) {
          const std::int64_t called_number = numbers[i];
          State inner = state;
          inner.depth = static_cast<std::uint32_t>(stack.size());
          steps_left_ = steps;
          const std::optional<Outcome> called = call(op == 29, called_number, inner, dict, nesting);
          if (!called) return std::nullopt;
          steps = steps_left_;
          out.reads_mask = out.reads_mask || called->reads_mask;
          if ((operations += called->operations) > kMostCharstringOperations) return refuse(kTooMuch);
          // The operands that the subroutine did not reach are still as they were.
          stack.resize(std::min<std::size_t>(stack.size(), called->lowest));
          out.lowest = std::min(out.lowest, called->lowest);
          stack.resize(called->exit.depth);
          state = called->exit;
          if (called->ended) {
            out.accented = called->accented;
            return finish(true);
          }
        }
        break;
      }
      case 11:  // return
        if (dialect_ == Dialect::kCff2) return refuse(kUnknownOperator);
        return finish(false);
      case 14:  // endchar
        if (dialect_ == Dialect::kCff2) return refuse(kUnknownOperator);
        // With four operands, or five with the width, it makes an accented glyph of two others.
        out.accented = !type1 && (stack.size() == 4 || stack.size() == 5);
        clear();
        return finish(true);
      case 15:
      case 16: {  // vsindex, blend
        if (dialect_ != Dialect::kCff2) return refuse(kUnknownOperator);
        const Value number = pop();
        if (!number.known || number.number < 0) return refuse(kComputedBlend);
        if (op == 15) {
          state.vsindex = static_cast<std::uint32_t>(number.number);
          break;
        }
        // The library stops the glyph at a blend of variation data that the font lacks, as at a missing subroutine.
        const std::optional<std::uint32_t> regions = library_.regions(state.vsindex);
        if (!regions) return finish(true);
        if (static_cast<std::size_t>(number.number) > deepest_stack_) return refuse(kBlendTooLarge);
        if (!take(static_cast<std::size_t>(number.number))) return refuse(kTangled);
        drop(static_cast<std::size_t>(number.number) * (*regions + 1));
        stack.resize(stack.size() + static_cast<std::size_t>(number.number));
        break;
      }
      case 12: {
        const std::uint8_t escaped = static_cast<std::uint8_t>(byte(0));
        at += 1;
        if (type1) {
          switch (escaped) {
            case 0:
            case 1:
            case 2:
            case 7:
            case 33:  // dotsection, vstem3, hstem3, sbw, setcurrentpoint
              clear();
              break;
            case 6:  // seac, which ends the glyph with two others
              clear();
              out.accented = true;
              return finish(true);
            case 12:  // div
              drop(2);
              stack.emplace_back();
              break;
            case 16: {  // callothersubr: what it is given goes to the PostScript stack, for `pop`
              const Value other = pop(), count = pop();
              if (!other.known || !count.known || count.number < 0) return refuse(kComputedCall);
              std::vector<Value> given;
              for (std::int32_t i = 0; i < count.number && !stack.empty(); ++i) given.push_back(pop());
              for (Value& value : given) value = {value.number, other.number == 3 && value.known, other.number == 3};
              results.insert(results.end(), given.begin(), given.end());
              break;
            }
            case 17:  // pop
              if (results.empty()) {
                stack.emplace_back();
              } else {
                stack.push_back(results.back());
                results.pop_back();
              }
              break;
            default:
              return refuse(kUnknownOperator);
          }
          break;
        }
        switch (escaped) {
          case 0:  // dotsection
          case 34:
          case 35:
          case 36:
          case 37:  // the flexes
            clear();
            break;
          case 3:
          case 4:
          case 10:
          case 11:
          case 12:
          case 15:
          case 24:  // and, or, add, sub, div, eq, mul
            drop(2);
            stack.emplace_back();
            break;
          case 5:
          case 9:
          case 14:
          case 26:
          case 21:
          case 29:  // not, abs, neg, sqrt, get, index
            drop(1);
            stack.emplace_back();
            break;
          case 18:  // drop
            drop(1);
            break;
          case 20:  // put
            drop(2);
            break;
          case 22:  // ifelse
            drop(4);
            stack.emplace_back();
            break;
          case 23:  // random
            stack.emplace_back();
            break;
          case 27:  // dup
            if (!stack.empty()) stack.push_back(stack.back());
            break;
          case 28:  // exch
            if (stack.size() >= 2) std::swap(stack[stack.size() - 1], stack[stack.size() - 2]);
            break;
          case 30:  // roll
            if (!take(stack.size())) return refuse(kTangled);
            drop(2);
            for (Value& value : stack) value = {};
            out.lowest = 0;
            break;
          default:
            return refuse(kUnknownOperator);
        }
        break;
      }
      default:
        return refuse(kUnknownOperator);
    }
  }
  // A program may end with its bytes; CFF2's always do.
  return finish(false);
}

/// A glyph's charstring, and the state that it starts in.
struct GlyphProgram {
  ByteView bytes;
  std::uint32_t dict = 0;
  std::uint32_t vsindex = 0;
};

/// Counts each glyph, and each accented glyph with the costliest two of the others as its components.
const char* count_glyphs(Counter& counter, std::size_t glyphs,
                         const std::function<std::optional<GlyphProgram>(std::size_t)>& program_of) {
  std::uint64_t costliest = 0;
  std::vector<std::uint64_t> accented;
  for (std::size_t glyph = 0; glyph < glyphs; ++glyph) {
    const std::optional<GlyphProgram> program = program_of(glyph);
    if (!program) return kUnreadable;
    const std::optional<Outcome> outcome = counter.glyph(program->bytes, program->dict, program->vsindex);
    if (!outcome) return counter.fault();
    costliest = std::max(costliest, outcome->operations);
    if (outcome->accented) accented.push_back(outcome->operations);
  }
  for (std::uint64_t operations : accented) {
    if (operations + 2 * costliest > kMostCharstringOperations) return kTooMuch;
  }
  return nullptr;
}

// CFF structures. Offsets and counts are checked against the table; what does not fit makes the table unreadable.

std::uint32_t big_endian(ByteView bytes, std::size_t at, std::size_t size) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < size; ++i) value = value << 8 | bytes[at + i];
  return value;
}

/// The items of an INDEX that starts at `at`, and where it ends; nothing when it does not fit the table.
struct Index {
  std::vector<ByteView> items;
  std::size_t end = 0;
};

std::optional<Index> read_index(ByteView table, std::size_t at, bool cff2) {
  const std::size_t count_size = cff2 ? 4 : 2;
  if (at > table.size() || table.size() - at < count_size) return std::nullopt;
  const std::size_t count = big_endian(table, at, count_size);
  Index index;
  if (count == 0) {
    index.end = at + count_size;
    return index;
  }
  if (table.size() - at < count_size + 1) return std::nullopt;
  const std::size_t offset_size = table[at + count_size];
  if (offset_size < 1 || offset_size > 4) return std::nullopt;
  const std::size_t offsets = at + count_size + 1;
  if ((table.size() - offsets) / offset_size < count + 1) return std::nullopt;
  const std::size_t data = offsets + (count + 1) * offset_size - 1;
  std::size_t previous = big_endian(table, offsets, offset_size);
  if (previous != 1) return std::nullopt;
  index.items.reserve(count);
  for (std::size_t i = 1; i <= count; ++i) {
    const std::size_t next = big_endian(table, offsets + i * offset_size, offset_size);
    if (next < previous || next > table.size() - data) return std::nullopt;
    index.items.push_back(table.subspan(data + previous, next - previous));
    previous = next;
  }
  index.end = data + previous;
  return index;
}

/// The operands of each operator of a DICT that matter here: whole numbers, by the operator (12 x as 1200 + x).
using Dict = std::map<int, std::vector<std::int64_t>>;

std::optional<Dict> read_dict(ByteView bytes) {
  Dict dict;
  std::vector<std::int64_t> operands;
  for (std::size_t at = 0; at < bytes.size();) {
    const std::uint8_t b = bytes[at++];
    const std::size_t left = bytes.size() - at;
    if (b >= 32 && b <= 246) {
      operands.push_back(b - 139);
    } else if (b >= 247 && b <= 254) {
      if (left < 1) return std::nullopt;
      const std::int64_t magnitude = (b - (b <= 250 ? 247 : 251)) * 256 + bytes[at++] + 108;
      operands.push_back(b <= 250 ? magnitude : -magnitude);
    } else if (b == 28) {
      if (left < 2) return std::nullopt;
      operands.push_back(static_cast<std::int16_t>(big_endian(bytes, at, 2)));
      at += 2;
    } else if (b == 29) {
      if (left < 4) return std::nullopt;
      operands.push_back(static_cast<std::int32_t>(big_endian(bytes, at, 4)));
      at += 4;
    } else if (b == 30) {
      // A real number, in nibbles up to the one that ends it; none that matters here is one.
      while (at < bytes.size() && (bytes[at] & 0x0F) != 0x0F && (bytes[at] >> 4) != 0x0F) ++at;
      if (at++ >= bytes.size()) return std::nullopt;
      operands.push_back(0);
    } else if (b <= 21 || b == 22 || b == 24) {
      int op = b;
      if (b == 12) {
        if (left < 1) return std::nullopt;
        op = 1200 + bytes[at++];
      }
      dict[op] = std::move(operands);
      operands.clear();
    } else if (b == 23) {
      // A blend leaves its results for the next operator: as many numbers as it mixes, none of which matters here.
      if (operands.empty()) return std::nullopt;
      const std::int64_t count = operands.back();
      operands.assign(static_cast<std::size_t>(std::clamp<std::int64_t>(count, 0, 513)), 0);
    } else {
      return std::nullopt;
    }
  }
  return dict;
}

/// The last operands of `op`, or nothing.
std::optional<std::int64_t> operand(const Dict& dict, int op, std::size_t from_end = 0) {
  const auto found = dict.find(op);
  if (found == dict.end() || found->second.size() <= from_end) return std::nullopt;
  return found->second[found->second.size() - 1 - from_end];
}

std::optional<ByteView> span_at(ByteView table, std::int64_t offset, std::int64_t size) {
  if (offset < 0 || size < 0 || static_cast<std::uint64_t>(offset) > table.size() ||
      static_cast<std::uint64_t>(size) > table.size() - static_cast<std::uint64_t>(offset)) {
    return std::nullopt;
  }
  return table.subspan(static_cast<std::size_t>(offset), static_cast<std::size_t>(size));
}

class CffLibrary : public Library {
 public:
  struct FontDict {
    std::vector<ByteView> subrs;
    std::uint32_t vsindex = 0;
    /// The slot of its first subroutine: those of the global ones and of the dicts before it come first.
    std::size_t first_slot = 0;
  };

  std::optional<Subroutine> subroutine(bool global, std::int64_t number, std::uint32_t dict) override {
    const std::vector<ByteView>& subrs = global ? globals : dicts[dict].subrs;
    const std::int64_t count = static_cast<std::int64_t>(subrs.size());
    const std::int64_t index = number + (count < 1240 ? 107 : count < 33900 ? 1131 : 32768);
    if (index < 0 || index >= count) return std::nullopt;
    const auto at = static_cast<std::size_t>(index);
    return Subroutine{subrs[at], global ? at : dicts[dict].first_slot + at};
  }
  std::optional<std::uint32_t> regions(std::uint32_t vsindex) const override {
    if (vsindex >= region_counts.size()) return std::nullopt;
    return region_counts[vsindex];
  }

  std::vector<ByteView> globals, charstrings;
  std::vector<FontDict> dicts;
  /// A glyph's font dict; all glyphs take the first where there is no choice.
  std::vector<std::uint8_t> dict_of_glyph;
  std::vector<std::uint32_t> region_counts;
};

/// The private dict of a font dict, and the local subroutines that it names.
bool read_private(ByteView table, const Dict& font_dict, bool cff2, CffLibrary::FontDict& out) {
  const auto size = operand(font_dict, 18, 1), offset = operand(font_dict, 18, 0);
  if (!size || !offset) return true;  // no private dict: no local subroutines
  const std::optional<ByteView> bytes = span_at(table, *offset, *size);
  if (!bytes) return false;
  const std::optional<Dict> private_dict = read_dict(*bytes);
  if (!private_dict) return false;
  if (const auto vsindex = operand(*private_dict, 22); vsindex) {
    if (*vsindex < 0) return false;
    out.vsindex = static_cast<std::uint32_t>(*vsindex);
  }
  if (const auto subrs = operand(*private_dict, 19); subrs) {
    const std::optional<Index> index = read_index(table, static_cast<std::size_t>(*offset + *subrs), cff2);
    if (*subrs < 0 || !index) return false;
    out.subrs = index->items;
  }
  return true;
}

/// The font dict of each glyph, from an FDSelect of format 0, 3 or (CFF2) 4.
bool read_fd_select(ByteView table, std::int64_t offset, CffLibrary& library) {
  const std::size_t glyphs = library.charstrings.size();
  const std::optional<ByteView> rest = span_at(table, offset, static_cast<std::int64_t>(table.size()) - offset);
  if (!rest || rest->empty()) return false;
  const ByteView select = rest->subspan(1);
  library.dict_of_glyph.assign(glyphs, 0);
  const std::uint8_t format = (*rest)[0];
  if (format == 0) {
    if (select.size() < glyphs) return false;
    std::copy_n(select.begin(), glyphs, library.dict_of_glyph.begin());
  } else if (format == 3 || format == 4) {
    const std::size_t first_size = format == 3 ? 2 : 4, range_size = first_size + (format == 3 ? 1 : 2);
    if (select.size() < first_size) return false;
    const std::size_t ranges = big_endian(select, 0, first_size);
    if ((select.size() - first_size) / range_size < ranges ||
        select.size() - first_size - ranges * range_size < first_size) {
      return false;
    }
    for (std::size_t range = 0; range < ranges; ++range) {
      const std::size_t at = first_size + range * range_size;
      const std::size_t first = big_endian(select, at, first_size);
      const std::size_t end = big_endian(select, at + range_size, first_size);
      const std::uint32_t dict = big_endian(select, at + first_size, range_size - first_size);
      if (dict > 255) return false;
      for (std::size_t glyph = first; glyph < std::min(end, glyphs); ++glyph) {
        library.dict_of_glyph[glyph] = static_cast<std::uint8_t>(dict);
      }
    }
  } else {
    return false;
  }
  return std::ranges::all_of(library.dict_of_glyph, [&](std::uint8_t dict) { return dict < library.dicts.size(); });
}

/// The regions that each item variation data of a CFF2 variation store mixes.
bool read_variation_store(ByteView table, std::int64_t offset, CffLibrary& library) {
  const std::optional<ByteView> header = span_at(table, offset, 2);
  if (!header) return false;
  const std::optional<ByteView> store = span_at(table, offset + 2, big_endian(*header, 0, 2));
  if (!store || store->size() < 8) return false;
  const std::size_t count = big_endian(*store, 6, 2);
  if ((store->size() - 8) / 4 < count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t data = big_endian(*store, 8 + 4 * i, 4);
    if (data > store->size() || store->size() - data < 6) return false;
    library.region_counts.push_back(big_endian(*store, data + 4, 2));
  }
  return true;
}

bool read_cff(ByteView table, bool cff2, CffLibrary& library) {
  if (table.size() < 4) return false;
  std::optional<Dict> top;
  std::size_t after_top = 0;
  if (cff2) {
    const std::size_t header = table[2];
    if (table.size() < 5 || header < 5) return false;
    const std::optional<ByteView> bytes = span_at(table, static_cast<std::int64_t>(header), big_endian(table, 3, 2));
    if (!bytes) return false;
    top = read_dict(*bytes);
    after_top = header + bytes->size();
  } else {
    const std::optional<Index> names = read_index(table, table[2], false);
    if (!names) return false;
    const std::optional<Index> tops = read_index(table, names->end, false);
    if (!tops || tops->items.empty()) return false;
    const std::optional<Index> strings = read_index(table, tops->end, false);
    if (!strings) return false;
    top = read_dict(tops->items[0]);
    after_top = strings->end;
  }
  if (!top) return false;
  if (const auto type = operand(*top, 1206); type && *type != 2) return false;
  const std::optional<Index> globals = read_index(table, after_top, cff2);
  const auto charstrings_at = operand(*top, 17);
  if (!globals || !charstrings_at || *charstrings_at < 0) return false;
  library.globals = globals->items;
  const std::optional<Index> charstrings = read_index(table, static_cast<std::size_t>(*charstrings_at), cff2);
  if (!charstrings) return false;
  library.charstrings = charstrings->items;

  if (const auto fd_array = operand(*top, 1236); fd_array) {
    const std::optional<Index> dicts =
        read_index(table, static_cast<std::size_t>(std::max<std::int64_t>(*fd_array, 0)), cff2);
    if (*fd_array < 0 || !dicts || dicts->items.empty() || dicts->items.size() > 256) return false;
    for (ByteView bytes : dicts->items) {
      const std::optional<Dict> font_dict = read_dict(bytes);
      if (!font_dict || !read_private(table, *font_dict, cff2, library.dicts.emplace_back())) return false;
    }
    if (const auto select = operand(*top, 1237); select) {
      if (!read_fd_select(table, *select, library)) return false;
    } else if (library.dicts.size() > 1) {
      return false;
    }
  } else {
    if (cff2) return false;
    if (!read_private(table, *top, cff2, library.dicts.emplace_back())) return false;
  }
  if (library.dict_of_glyph.empty()) library.dict_of_glyph.assign(library.charstrings.size(), 0);
  std::size_t slot = library.globals.size();
  for (CffLibrary::FontDict& dict : library.dicts) {
    dict.first_slot = slot;
    slot += dict.subrs.size();
  }
  if (const auto store = operand(*top, 24); cff2 && store) return read_variation_store(table, *store, library);
  return true;
}

class Type1Library : public Library {
 public:
  explicit Type1Library(const Type1Programs& programs) : programs_(programs) {}

  std::optional<Subroutine> subroutine(bool, std::int64_t number, std::uint32_t) override {
    auto found = subrs_.find(number);
    if (found == subrs_.end())
      found = subrs_.emplace(number, Fetched{programs_.subroutine(number), subrs_.size()}).first;
    if (!found->second.program) return std::nullopt;
    return Subroutine{*found->second.program, found->second.slot};
  }

 private:
  struct Fetched {
    std::optional<Bytes> program;
    std::size_t slot;  ///< In the order of the numbers' first calls.
  };
  const Type1Programs& programs_;
  std::unordered_map<std::int64_t, Fetched> subrs_;
};

}  // namespace

const char* cff_charstring_fault(ByteView table, bool cff2) {
  CffLibrary library;
  if (!read_cff(table, cff2, library)) return kUnreadable;
  Counter counter(cff2 ? Dialect::kCff2 : Dialect::kType2, library, kStepsPerByte * table.size() + kFreeSteps);
  return count_glyphs(counter, library.charstrings.size(), [&](std::size_t glyph) {
    const std::uint32_t dict = library.dict_of_glyph[glyph];
    return std::optional<GlyphProgram>({library.charstrings[glyph], dict, library.dicts[dict].vsindex});
  });
}

const char* type1_charstring_fault(const Type1Programs& programs) {
  Type1Library library(programs);
  // Each subroutine is counted once, in one state, so the count's work is that of the programs' bytes.
  Counter counter(Dialect::kType1, library, UINT64_MAX);
  Bytes charstring;
  return count_glyphs(counter, programs.glyphs, [&](std::size_t glyph) -> std::optional<GlyphProgram> {
    std::optional<Bytes> bytes = programs.charstring(glyph);
    if (!bytes) return std::nullopt;
    charstring = std::move(*bytes);
    return GlyphProgram{charstring};
  });
}

}  // namespace tvc
