#include "core/render/smolv.h"
#include "core/render/smolv_format.h"

namespace tvc::smolv {
namespace {

constexpr Word kMaxInstructionWords = 0xFFFF;

/// Reading past the end gives zeros and marks the decoder as failed, so that callers check only once.
class Decoder {
 public:
  explicit Decoder(ByteView input) : in_(input) {}

  std::optional<Bytes> module() {
    const Word magic = word();
    const Word versions = word();
    format_version_ = versions >> kFormatVersionShift;
    if (magic != kMagic || format_version_ > kFormatVersion || !is_spirv_version(versions & kSpirvVersionMask)) {
      return std::nullopt;
    }
    put(kSpirvMagic);
    put(versions & kSpirvVersionMask);
    for (std::size_t i = 2; i < kSpirvHeaderWords; ++i) put(word());
    // The output grows with what is really there, so a false size costs no memory.
    const Word size = word();
    while (!failed_ && !in_.empty()) instruction();
    if (failed_ || out_.size() != size) return std::nullopt;
    return std::move(out_);
  }

 private:
  Word byte() {
    failed_ = failed_ || in_.empty();
    if (failed_) return 0;
    const Word value = in_[0];
    in_ = in_.subspan(1);
    return value;
  }

  Word word() {
    Word value = 0;
    for (int shift = 0; shift < 32; shift += 8) value |= byte() << shift;
    return value;
  }

  Word varint() {
    Word value = 0;
    for (int shift = 0; shift < 32; shift += 7) {
      const Word part = byte();
      value |= (part & 0x7F) << shift;
      if (part <= 0x7F) return value;
    }
    failed_ = true;
    return 0;
  }

  void put(Word value) {
    for (int shift = 0; shift < 32; shift += 8) out_.push_back(static_cast<std::uint8_t>(value >> shift));
  }

  void begin_instruction(Word opcode, std::uint64_t words) {
    failed_ = failed_ || words > kMaxInstructionWords;
    put(static_cast<Word>(words) << 16 | opcode);
  }

  void instruction() {
    const Word head = varint();
    const Word opcode = exchange_opcode((head & 0xF) | (head >> 8 & 0xFFF) << 4);
    const Word words = ((head >> 4 & 0xF) | (head >> 20) << 4) + minimum_length(opcode);
    if (opcode == kMemberDecorate) return member_decorations();
    begin_instruction(opcode == kShortShuffle ? kVectorShuffle : opcode, words);
    operands(opcode, words);
  }

  void operands(Word opcode, Word words) {
    const Operands layout = operands_of(opcode, format_version_);
    Word at = 1;
    const auto operand = [&](Word value) {
      failed_ = failed_ || at++ >= words;
      put(value);
    };
    if (layout.type) operand(varint());
    if (layout.result) operand(last_result_ += unzig(varint()));
    if (opcode == kDecorate) operand(last_decorated_ += unzig(varint()));
    for (int i = 0; i < layout.relative && at < words; ++i) operand(last_result_ - unzig(varint()));

    if (opcode == kShortShuffle) {
      const Word selectors = byte();
      for (int shift = 6; shift >= 0 && at < words; shift -= 2) operand(selectors >> shift & 3);
      failed_ = failed_ || at != words;
    }
    while (!failed_ && at < words) operand(layout.packed ? varint() : word());
  }

  void member_decorations() {
    last_decorated_ += unzig(varint());
    Word member = 0;
    Word offset = 0;
    for (Word run = byte(); run > 0 && !failed_; --run) {
      member += varint();
      const Word decoration = varint();
      const std::optional<Word> implied = implied_extra_words(decoration);
      const Word extra = implied ? *implied : varint();
      begin_instruction(kMemberDecorate, std::uint64_t{extra} + 4);
      put(last_decorated_);
      put(member);
      put(decoration);
      for (Word i = 0; i < extra && !failed_; ++i) put(decoration == kOffsetDecoration ? offset += varint() : varint());
    }
  }

  ByteView in_;
  Bytes out_;
  bool failed_ = false;
  Word format_version_ = 0;
  Word last_result_ = 0;
  Word last_decorated_ = 0;
};

}  // namespace

std::optional<Bytes> decode(ByteView smolv) { return Decoder(smolv).module(); }

}  // namespace tvc::smolv
