#include <algorithm>
#include <cstring>

#include "core/render/smolv.h"
#include "core/render/smolv_format.h"

namespace tvc::smolv {
namespace {

using Instruction = std::span<const Word>;

constexpr std::size_t kMaxRun = 255;

Word opcode_of(Instruction instruction) { return instruction[0] & 0xFFFF; }

bool is_debug_info(Word opcode) { return (opcode >= 2 && opcode <= 8) || opcode == 317 || opcode == 330; }

bool is_short_shuffle(Instruction instruction) {
  return opcode_of(instruction) == kVectorShuffle && instruction.size() <= kFirstSelector + kMaxShortSelectors &&
         std::ranges::all_of(instruction.subspan(kFirstSelector), [](Word selector) { return selector < 4; });
}

/// Whether the decoder will get the instruction back.
bool is_encodable(Instruction instruction) {
  const Word opcode = opcode_of(instruction);
  const Operands operands = operands_of(opcode, kFormatVersion);
  if (opcode == kShortShuffle || instruction.size() < minimum_length(opcode)) return false;
  if (opcode != kMemberDecorate) return instruction.size() > std::size_t{operands.type} + operands.result;
  if (instruction.size() < 4) return false;
  const std::size_t extra = instruction.size() - 4;
  return implied_extra_words(instruction[3]).value_or(extra) == extra;
}

std::optional<std::vector<Instruction>> split_instructions(std::span<const Word> words) {
  std::vector<Instruction> instructions;
  while (!words.empty()) {
    const Word length = words[0] >> 16;
    if (length == 0 || length > words.size() || !is_encodable(words.first(length))) return std::nullopt;
    instructions.push_back(words.first(length));
    words = words.subspan(length);
  }
  return instructions;
}

class Encoder {
 public:
  Bytes take() { return std::move(out_); }

  void word(Word value) {
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<std::uint8_t>(value >> shift));
  }

  /// Writes the first of the instructions, with those that share its run, and gives their number.
  std::size_t next(std::span<const Instruction> instructions) {
    const Instruction instruction = instructions[0];
    const Word opcode = is_short_shuffle(instruction) ? kShortShuffle : opcode_of(instruction);
    opcode_and_length(opcode, instruction.size());
    if (opcode == kMemberDecorate) return member_decorations(instructions);
    operands(opcode, instruction);
    return 1;
  }

 private:
  void varint(Word value) {
    for (; value > 0x7F; value >>= 7) out_.push_back(static_cast<std::uint8_t>(value | 0x80));
    out_.push_back(static_cast<std::uint8_t>(value));
  }

  void advance(Word& counter, Word id) {
    varint(zig(id - counter));
    counter = id;
  }

  void opcode_and_length(Word opcode, Word words) {
    const Word code = exchange_opcode(opcode);
    const Word length = words - minimum_length(opcode);
    varint((code & 0xF) | (length & 0xF) << 4 | (code >> 4) << 8 | (length >> 4) << 20);
  }

  void operands(Word opcode, Instruction instruction) {
    const Operands layout = operands_of(opcode, kFormatVersion);
    std::size_t at = 1;
    if (layout.type) varint(instruction[at++]);
    if (layout.result) advance(last_result_, instruction[at++]);
    if (opcode == kDecorate) advance(last_decorated_, instruction[at++]);
    for (int i = 0; i < layout.relative && at < instruction.size(); ++i) varint(zig(last_result_ - instruction[at++]));

    if (opcode == kShortShuffle) {
      Word selectors = 0;
      for (int shift = 6; at < instruction.size(); shift -= 2) selectors |= instruction[at++] << shift;
      out_.push_back(static_cast<std::uint8_t>(selectors));
    }
    for (Word rest : instruction.subspan(at)) layout.packed ? varint(rest) : word(rest);
  }

  std::size_t member_decorations(std::span<const Instruction> instructions) {
    const Word target = instructions[0][1];
    std::size_t run = 1;
    while (run < std::min(instructions.size(), kMaxRun) && opcode_of(instructions[run]) == kMemberDecorate &&
           instructions[run][1] == target) {
      ++run;
    }
    advance(last_decorated_, target);
    out_.push_back(static_cast<std::uint8_t>(run));

    Word member = 0;
    Word offset = 0;
    for (Instruction instruction : instructions.first(run)) {
      const Word decoration = instruction[3];
      const Instruction extra = instruction.subspan(4);
      varint(instruction[2] - std::exchange(member, instruction[2]));
      varint(decoration);
      if (!implied_extra_words(decoration)) varint(extra.size());
      for (Word value : extra) varint(decoration == kOffsetDecoration ? value - std::exchange(offset, value) : value);
    }
    return run;
  }

  Bytes out_;
  Word last_result_ = 0;
  Word last_decorated_ = 0;
};

}  // namespace

std::optional<Bytes> encode(ByteView spirv, unsigned flags) {
  if (spirv.size() % sizeof(Word) != 0 || spirv.size() < kSpirvHeaderWords * sizeof(Word)) return std::nullopt;
  std::vector<Word> words(spirv.size() / sizeof(Word));
  std::memcpy(words.data(), spirv.data(), spirv.size());
  if (words[0] != kSpirvMagic || !is_spirv_version(words[1])) return std::nullopt;

  auto instructions = split_instructions(std::span(words).subspan(kSpirvHeaderWords));
  if (!instructions) return std::nullopt;
  if (flags & kStripDebugInfo) {
    std::erase_if(*instructions, [](Instruction instruction) { return is_debug_info(opcode_of(instruction)); });
  }
  Word decoded_words = kSpirvHeaderWords;
  for (Instruction instruction : *instructions) decoded_words += instruction.size();

  Encoder encoder;
  encoder.word(kMagic);
  encoder.word(words[1] | kFormatVersion << kFormatVersionShift);
  for (std::size_t i = 2; i < kSpirvHeaderWords; ++i) encoder.word(words[i]);
  encoder.word(decoded_words * sizeof(Word));
  for (std::span<const Instruction> rest = *instructions; !rest.empty();) rest = rest.subspan(encoder.next(rest));
  return encoder.take();
}

}  // namespace tvc::smolv
