#include "tests/support/driver_traps.h"

#include <string_view>

#include "tests/support/paths.h"
#include "tests/support/spirv_modules.h"

namespace test {
namespace {

constexpr const char* kTrap = "the driver ended on this text with SIGFPE while compiling its pixel stage";
constexpr const char* kLinkTrap = "the driver ended on this text with SIGFPE while linking";
// Under load the driver may reach the memory bound before the time bound, or the other way round.
constexpr const char* kEndless =
    "the driver (did not finish this text in 10 s|needed more than 2048 MB for this text) while linking";

std::string text_of(const std::vector<std::uint32_t>& words) {
  return {reinterpret_cast<const char*>(words.data()), words.size() * sizeof words[0]};
}

}  // namespace

bool DriverTrap::spirv() const { return std::string_view(file).ends_with(".spvasm"); }

const std::vector<DriverTrap>& driver_traps() {
  static const std::vector<DriverTrap> traps = {
      {"int64_min_by_minus_one.frag", kTrap},
      {"reversed_one_by_minus_one.frag", kTrap},
      {"negative_zero_bits_by_minus_one.frag", kTrap},
      {"converted_float_by_minus_one.frag", kTrap},
      {"nested_loops_step.frag", kEndless},
      {"nested_loops_while.frag", kEndless},
      {"nested_loops_bound_first.frag", kEndless},
      {"uncalled_doubling_chain.frag", kEndless},
      {"sdiv_32.spvasm", kLinkTrap},
      {"sdiv_64.spvasm", kLinkTrap},
      {"srem_32.spvasm", kLinkTrap},
      {"srem_64.spvasm", kLinkTrap},
      {"smod_32.spvasm", kLinkTrap},
      {"smod_64.spvasm", kLinkTrap},
  };
  return traps;
}

std::string driver_trap_stage(const DriverTrap& trap) {
  const std::string text = read_file(source_path(std::string("tests/support/driver_traps/") + trap.file));
  return trap.spirv() ? text_of(assembled(text)) : text;
}

std::string driver_trap_vertex_stage(const DriverTrap& trap) {
  if (trap.spirv()) return text_of(assembled(read_file(source_path("tests/support/driver_traps/plain.vert.spvasm"))));
  return "#version 330\nin vec4 tve3d_Position;\nvoid main() { gl_Position = tve3d_Position; }\n";
}

std::string driver_trap_name(const DriverTrap& trap) {
  const std::string_view file = trap.file;
  return std::string(file.substr(0, file.find('.')));
}

}  // namespace test
