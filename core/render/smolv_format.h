#pragma once

// What the SMOL-V encoder and decoder agree on.
//
// After a header of six words, each instruction is one varint for its opcode and length, and then its operands.
// Ids are stored as differences from the last result id, which are small; the table below says which operands of
// an opcode are ids.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace tvc::smolv {

using Word = std::uint32_t;

inline constexpr Word kSpirvMagic = 0x07230203;
inline constexpr Word kMagic = 0x534D4F4C;
inline constexpr std::size_t kSpirvHeaderWords = 5;
/// The format version shares a word with the SPIR-V version, in its top byte.
inline constexpr Word kFormatVersion = 1;
inline constexpr int kFormatVersionShift = 24;
inline constexpr Word kSpirvVersionMask = 0x00FFFFFF;

constexpr bool is_spirv_version(Word version) {
  return version >= 0x00010000 && version <= 0x00010600 && (version & 0xFF) == 0;
}

enum Opcode : Word {
  kShortShuffle = 13,  ///< Unused by SPIR-V: a shuffle whose selectors fit one byte.
  kLoad = 61,
  kAccessChain = 65,
  kDecorate = 71,
  kMemberDecorate = 72,
  kVectorShuffle = 79,
};

inline constexpr std::size_t kFirstSelector = 5;
inline constexpr std::size_t kMaxShortSelectors = 4;
inline constexpr Word kOffsetDecoration = 35;

/// The words that every instruction of an opcode has; the stored length leaves them out.
constexpr Word minimum_length(Word opcode) {
  if (opcode == kVectorShuffle || opcode == kShortShuffle) return 5;
  if (opcode == kLoad || opcode == kAccessChain) return 4;
  return opcode == kDecorate ? 3 : 1;
}

/// Trades the most frequent opcodes for numbers below 16, and back.
constexpr Word exchange_opcode(Word opcode) {
  constexpr std::pair<Word, Word> kPairs[] = {{71, 0},  {61, 1}, {62, 2},   {65, 3},   {79, 4},  {72, 7},
                                              {248, 8}, {59, 9}, {133, 10}, {129, 11}, {32, 14}, {127, 15}};
  for (const auto& [frequent, small] : kPairs) {
    if (opcode == frequent) return small;
    if (opcode == small) return frequent;
  }
  return opcode;
}

/// The number of extra words of a member decoration, where it is not stored.
constexpr std::optional<Word> implied_extra_words(Word decoration) {
  if (decoration == 0 || (decoration >= 2 && decoration <= 5)) return 0;
  if (decoration >= 29 && decoration <= 37) return 1;
  return std::nullopt;
}

/// Makes differences of small magnitude small numbers, whatever their sign.
constexpr Word zig(Word difference) { return difference << 1 ^ (0 - (difference >> 31)); }
constexpr Word unzig(Word stored) { return stored >> 1 ^ (0 - (stored & 1)); }

/// How the operands of an opcode are stored, in their order.
struct Operands {
  bool type = false;
  bool result = false;
  int relative = 0;     ///< Up to this many are differences from the last result.
  bool packed = false;  ///< The rest are varints rather than words.
};

inline constexpr std::pair<Operands, std::string_view> kOpcodesByOperands[] = {
    {{false, false, 0, true}, "3 8 14-17 39 71-72 331-332"},
    {{false, false, 1, false}, "249"},
    {{false, false, 1, true}, "247"},
    {{false, false, 2, false}, "225"},
    {{false, false, 2, true}, "62 246 329"},
    {{false, false, 3, false}, "224"},
    {{false, false, 3, true}, "99 250"},
    {{false, true, 0, false}, "11 73 248"},
    {{false, true, 0, true}, "19-38"},
    {{true, true, 0, false},
     "1 9 18 40-43 46-50 52-53 55 58 60 66-70 76 84-86 108 125 153 192-193 206-217 222-223 "
     "226-227 229-245 258-259 261-279 282-286 289-296 299-300 303-304 318 320-327 330"},
    {{true, true, 0, true}, "12 45 54 59 65 328"},
    {{true, true, 1, false}, "83 100-102 104 106-107 109-122 124 126-127 154-160 168 200 204-205 316"},
    {{true, true, 1, true}, "61 77 81 123 333-366"},
    {{true, true, 2, false}, "103 105 128-152 161-167 170-191 194-199"},
    {{true, true, 2, true}, "13 78-79 82 87-88 91-92 95 98 305-306 309-310 313"},
    {{true, true, 3, false}, "169 202-203"},
    {{true, true, 3, true}, "89-90 93-94 96-97 307-308 311-312 314-315"},
    {{true, true, 4, false}, "201"},
    {{true, true, 9, false}, "44 51 57 80"},
};

/// The opcodes that each format version knows.
inline constexpr Word kNumOpcodes[kFormatVersion + 1] = {331, 367};

inline constexpr auto kOperandsByOpcode = [] {
  std::array<Operands, kNumOpcodes[kFormatVersion]> table;
  for (auto [operands, list] : kOpcodesByOperands) {
    const auto take_number = [&list = list] {
      Word number = 0;
      for (; !list.empty() && list[0] >= '0'; list.remove_prefix(1)) number = number * 10 + (list[0] - '0');
      return number;
    };
    while (!list.empty()) {
      const Word first = take_number();
      const bool is_range = list.starts_with('-');
      list.remove_prefix(is_range);
      const Word last = is_range ? take_number() : first;
      list.remove_prefix(list.starts_with(' '));
      for (Word opcode = first; opcode <= last; ++opcode) table[opcode] = operands;
    }
  }
  return table;
}();

constexpr Operands operands_of(Word opcode, Word format_version) {
  return opcode < kNumOpcodes[format_version] ? kOperandsByOpcode[opcode] : Operands();
}

}  // namespace tvc::smolv
