#include "core/render/shader_check/spirv_check.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "core/runtime/text.h"
#include "tests/core/render/shader_check/nothing.comp.spv.h"
#include "tests/core/render/shader_check/ray_marcher.frag.spv.h"
#include "tests/support/spirv_modules.h"

namespace tvc {
namespace {

using test::assembled;
using test::bytes_of;

std::vector<std::uint32_t> nothing() {
  std::vector<std::uint32_t> words(embedded::nothing_comp_spv.size() / 4);
  std::memcpy(words.data(), embedded::nothing_comp_spv.data(), words.size() * 4);
  return words;
}

// Each Vulkan version takes the SPIR-V versions up to its own: 1.0, 1.3, 1.5 and 1.6 from Vulkan 1.0 to 1.3, and
// 1.4 on Vulkan 1.1 with the extension for it.
TEST(SpirvCheck, EachVulkanVersionTakesTheSpirvVersionsUpToItsOwn) {
  struct Case {
    std::uint32_t spirv_minor;
    SpirvTarget target;
    bool valid;
  };
  for (const auto& [spirv_minor, target, valid] : std::initializer_list<Case>{
           {0, {.vulkan_minor = 0}, true},
           {3, {.vulkan_minor = 0}, false},
           {3, {.vulkan_minor = 1}, true},
           {4, {.vulkan_minor = 1}, false},
           {4, {.vulkan_minor = 1, .spirv_1_4 = true}, true},
           {5, {.vulkan_minor = 1, .spirv_1_4 = true}, false},
           {5, {.vulkan_minor = 2}, true},
           {6, {.vulkan_minor = 2}, false},
           {6, {.vulkan_minor = 3}, true},
           {6, {.vulkan_minor = 4}, true},
       }) {
    std::vector<std::uint32_t> module = nothing();
    module[1] = 0x00010000 | spirv_minor << 8;
    EXPECT_EQ(!spirv_module_fault(bytes_of(module), target), valid)
        << "SPIR-V 1." << spirv_minor << " on Vulkan 1." << target.vulkan_minor << (target.spirv_1_4 ? " + 1.4" : "");
  }
}

// OpenGL's rules take a barrier of any scope; a driver has none beyond the device.
TEST(SpirvCheck, AScopeOfCrossDeviceIsRefusedUnderEveryTarget) {
  const auto barrier = [](const char* scope) {
    return assembled(std::string(R"(
      OpCapability Shader
      OpMemoryModel Logical GLSL450
      OpEntryPoint GLCompute %main "main"
      OpExecutionMode %main LocalSize 8 1 1
      %void = OpTypeVoid
      %function = OpTypeFunction %void
      %uint = OpTypeInt 32 0
      %scope = OpConstant %uint )") +
                     scope + R"(
      %semantics = OpConstant %uint 264
      %main = OpFunction %void None %function
      %entry = OpLabel
      OpControlBarrier %scope %scope %semantics
      OpReturn
      OpFunctionEnd)");
  };
  EXPECT_EQ(spirv_module_fault(bytes_of(barrier("2")), {.opengl = true}), std::nullopt) << "Workgroup";
  EXPECT_EQ(spirv_module_fault(bytes_of(barrier("0")), {.opengl = true}),
            "an instruction (opcode 224) has the scope CrossDevice, which no device here takes");
  EXPECT_NE(spirv_module_fault(bytes_of(barrier("0"))), std::nullopt);
}

/// A compute stage whose entry point stores 1 through `access`, an access chain %element of the type %to_float into
/// one of the Private variables %table, an array of four floats, %pair, a structure of two such arrays, or %sized, an
/// array whose length is specialised; or of the type %to_buffer_float into %block, a buffer that ends in an array whose
/// length is not fixed. %read is the invocation's x; %zero, %one and %three are constants.
std::vector<std::uint32_t> stores_through(const std::string& access) {
  return assembled(R"(
      OpCapability Shader
      OpMemoryModel Logical GLSL450
      OpEntryPoint GLCompute %main "main" %id
      OpExecutionMode %main LocalSize 1 1 1
      OpDecorate %id BuiltIn GlobalInvocationId
      OpDecorate %runtime ArrayStride 4
      OpMemberDecorate %buffer 0 Offset 0
      OpDecorate %buffer BufferBlock
      OpDecorate %block DescriptorSet 0
      OpDecorate %block Binding 0
      %void = OpTypeVoid
      %function = OpTypeFunction %void
      %uint = OpTypeInt 32 0
      %uvec3 = OpTypeVector %uint 3
      %to_input = OpTypePointer Input %uvec3
      %id = OpVariable %to_input Input
      %to_input_uint = OpTypePointer Input %uint
      %float = OpTypeFloat 32
      %zero = OpConstant %uint 0
      %one = OpConstant %uint 1
      %three = OpConstant %uint 3
      %four = OpConstant %uint 4
      %length = OpSpecConstant %uint 4
      %array = OpTypeArray %float %four
      %to_array = OpTypePointer Private %array
      %table = OpVariable %to_array Private
      %two_arrays = OpTypeStruct %array %array
      %to_two_arrays = OpTypePointer Private %two_arrays
      %pair = OpVariable %to_two_arrays Private
      %sized_array = OpTypeArray %float %length
      %to_sized = OpTypePointer Private %sized_array
      %sized = OpVariable %to_sized Private
      %runtime = OpTypeRuntimeArray %float
      %buffer = OpTypeStruct %runtime
      %to_buffer = OpTypePointer Uniform %buffer
      %block = OpVariable %to_buffer Uniform
      %to_buffer_float = OpTypePointer Uniform %float
      %to_float = OpTypePointer Private %float
      %value = OpConstant %float 1
      %main = OpFunction %void None %function
      %entry = OpLabel
      %x = OpAccessChain %to_input_uint %id %zero
      %read = OpLoad %uint %x
      )" + access + R"(
      OpStore %element %value
      OpReturn
      OpFunctionEnd)");
}

// An index worked out at run time is held inside its array before a driver sees it: a loop that writes past the end
// of gl_TessLevelOuter corrupted the driver's memory.
TEST(SpirvCheck, AnIndexWorkedOutAtRunTimeIsHeldInsideItsArray) {
  const std::vector<std::uint32_t> words = stores_through("%element = OpAccessChain %to_float %table %read");
  for (const SpirvTarget target : {SpirvTarget{}, SpirvTarget{.opengl = true}}) {
    const std::optional<std::vector<std::uint32_t>> bounded = with_bounded_indices(bytes_of(words), target).words;
    ASSERT_TRUE(bounded);
    EXPECT_EQ(spirv_module_fault(bytes_of(*bounded), target), std::nullopt);
    // The access chain into the table now takes its index from an instruction of the extended set, which clamps it.
    std::map<std::uint32_t, std::uint32_t> made_by;  // result id: opcode
    constexpr std::uint32_t kExtInst = 12, kVariable = 59, kAccessChain = 65, kPrivate = 6;
    std::uint32_t table = 0;
    bool clamped = false;
    for (std::size_t at = 5; at < bounded->size(); at += (*bounded)[at] >> 16) {
      const std::uint32_t op = (*bounded)[at] & 0xFFFF, count = (*bounded)[at] >> 16;
      if (op == kExtInst) made_by[(*bounded)[at + 2]] = op;
      if (op == kVariable && (*bounded)[at + 3] == kPrivate && table == 0) table = (*bounded)[at + 2];
      if (op == kAccessChain && count == 5 && (*bounded)[at + 3] == table)
        clamped = made_by[(*bounded)[at + 4]] == kExtInst;
    }
    EXPECT_TRUE(clamped) << (target.opengl ? "OpenGL" : "Vulkan");
  }
}

TEST(SpirvCheck, AFaultIsOneLineOfText) {
  EXPECT_EQ(spirv_module_fault(as_bytes(embedded::nothing_comp_spv).first(9)),
            "its size is not a whole number of words");
  EXPECT_EQ(spirv_module_fault({}), "its size is not a whole number of words");

  std::vector<std::uint32_t> module = nothing();
  module[3] = 0xFFFFFFFF;
  EXPECT_EQ(spirv_module_fault(bytes_of(module)),
            "Invalid SPIR-V. The id bound is larger than the max id bound 4194303");

  // The validator lets this one pass; drivers do not.
  module = nothing();
  module[4] = 1 << 29;
  EXPECT_EQ(spirv_module_fault(bytes_of(module)), "the reserved word of its header is not 0");

  // The name of the instruction set is the module's own bytes, one of which is no text.
  module = nothing();
  const auto names_set = std::ranges::find(module, 6u << 16 | 11);  // OpExtInstImport, of "GLSL.std.450"
  ASSERT_NE(names_set, module.end());
  reinterpret_cast<std::uint8_t*>(&names_set[2])[0] = 0xFF;
  EXPECT_EQ(spirv_module_fault(bytes_of(module)), "Invalid extended instruction import '?LSL.std.450'");

  // A fault in an instruction is followed by that instruction.
  module = nothing();
  const auto entry = std::ranges::find_if(module, [](std::uint32_t word) { return (word & 0xFFFF) == 15; });
  ASSERT_NE(entry, module.end());
  entry[2] = module[3] - 1;  // an id that nothing defines
  const std::optional<std::string> fault = spirv_module_fault(bytes_of(module));
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->find('\n'), std::string::npos) << *fault;
  EXPECT_NE(fault->find("OpEntryPoint GLCompute"), std::string::npos) << *fault;
}

// The validator's time grows with the square of a chain's length: a chain of 200,000 calls kept it busy for most of
// an hour before it was held to a length.
TEST(SpirvCheck, AChainOfCallsIsHeldToALength) {
  EXPECT_EQ(spirv_module_fault(bytes_of(test::call_chain(1024))), std::nullopt);
  EXPECT_EQ(spirv_module_fault(bytes_of(test::call_chain(1025))),
            "a chain of its calls runs 1025 functions deep, and 1024 is the most taken");
  EXPECT_EQ(spirv_module_fault(bytes_of(test::call_chain(200000)), {.opengl = true}),
            "a chain of its calls runs 200000 functions deep, and 1024 is the most taken");
}

// A module that recurses, or whose calls are more than can be followed, may be valid SPIR-V.
TEST(SpirvCheck, ARefusalSaysWhetherTheRulesOrTheCallsRefuseIt) {
  EXPECT_EQ(spirv_refusal(bytes_of(test::call_chain(1024))), std::nullopt);
  EXPECT_EQ(spirv_refusal(bytes_of(test::call_chain(1025)), {.opengl = true}),
            "the module is refused for its calls: a chain of its calls runs 1025 functions deep, and 1024 is the most "
            "taken");
  EXPECT_EQ(spirv_refusal(as_bytes(embedded::nothing_comp_spv).first(9)),
            "the module is not valid SPIR-V: its size is not a whole number of words");
  // A valid module padded with instructions that do nothing, one word past the most bytes taken.
  std::vector<std::uint32_t> padded = test::call_chain(1);
  padded.resize(kMostModuleBytes / sizeof(std::uint32_t) + 1, 0x00010000u);
  EXPECT_EQ(spirv_refusal(bytes_of(padded)),
            "the module is refused for its size: it has 16777220 bytes, and 16777216 is the most taken");
}

/// `module` with the debug name `name` given to the function `id`, which must fit in one word.
std::vector<std::uint32_t> named(std::vector<std::uint32_t> module, std::uint32_t id, const char (&name)[4]) {
  // Debug names come right after the execution modes: the header's five words and 16 of four instructions.
  constexpr std::ptrdiff_t kNames = 5 + 16;
  std::uint32_t word = 0;
  std::memcpy(&word, name, 4);
  module.insert(module.begin() + kNames, {3u << 16 | 5, id, word});  // OpName
  return module;
}

// The validator passes a recursive module under OpenGL's rules, and reflection and drivers then follow its calls
// for ever; no shading language lets a function recurse.
TEST(SpirvCheck, AFunctionThatCallsItselfIsRefusedUnderEveryTarget) {
  struct Case {
    const char* what;
    std::vector<std::uint32_t> module;
    const char* fault;
  };
  // The functions of a chain are %3, %6, %9 ...: the last call of the chain is made by the last function but one.
  const auto calling_back = [](std::uint32_t depth, std::uint32_t callee) {
    std::vector<std::uint32_t> module = test::call_chain(depth);
    test::last_callee(module) = callee;
    return module;
  };
  const Case cases[] = {
      {"directly", calling_back(3, 6), "its function %6 calls itself, and no shader may recurse"},
      {"named", named(calling_back(3, 6), 6, "fib"), "its function fib (%6) calls itself, and no shader may recurse"},
      {"through another", calling_back(4, 6),
       "its function %9 calls itself through 1 other, and no shader may recurse"},
      {"through the entry point", calling_back(5, 3),
       "its function %9 calls itself through 3 others, and no shader may recurse"},
      // The depth would not be measured.
      {"at the end of a long chain", calling_back(200000, 599997),
       "its function %599997 calls itself, and no shader may recurse"},
  };
  for (const auto& [what, module, fault] : cases) {
    for (const SpirvTarget target : {SpirvTarget{}, SpirvTarget{.opengl = true}}) {
      EXPECT_EQ(spirv_module_fault(bytes_of(module), target), fault) << what << (target.opengl ? ", OpenGL" : "");
    }
  }
}

// Reflection and drivers take each function as often as the calls reach it, so a chain of functions that each call
// the next twice doubles their work with each function: 2.3 kB of such a module took 15 s to load, and 68 kB never
// finished. The check counts how often each function is reached, once for each call, and holds the instructions
// that this comes to to 256 for each of the module's own and 65536 more.
TEST(SpirvCheck, CallsThatMultiplyTheWorkAreHeldToTheModulesSize) {
  struct Case {
    std::uint32_t depth, calls_each;
    std::optional<std::string> fault;
  };
  // A chain of depth d in which each function calls the next twice has 6 d + 4 instructions, and its function i,
  // reached 2^i times, has 6 of them, the last only 4: followed, they come to 5 * 2^d - 6.
  for (const auto& [depth, calls_each, fault] : std::initializer_list<Case>{
           {14, 2, std::nullopt},  // 81914 of the 88064 taken
           {15, 2,
            "followed call by call from its entry points, its functions come to 163834 instructions, and 89600 is the "
            "most taken for a module of 94"},
           {1000, 2,
            "followed call by call from its entry points, its functions come to 2^64 or more instructions, and 1602560 "
            "is the most taken for a module of 6004"},
           // A helper called 20000 times: 100004 instructions, where a module as long takes 256 times its 20014.
           {2, 20000, std::nullopt},
       }) {
    for (const SpirvTarget target : {SpirvTarget{}, SpirvTarget{.opengl = true}}) {
      EXPECT_EQ(spirv_module_fault(bytes_of(test::call_chain(depth, calls_each)), target), fault)
          << depth << " functions calling " << calls_each << " times" << (target.opengl ? ", OpenGL" : "");
    }
  }
  // A shader that calls its helpers from many places comes to more than 64 times its size, and is no fault.
  EXPECT_EQ(spirv_module_fault(as_bytes(embedded::ray_marcher_frag_spv)), std::nullopt);
}

// The validator's time grows with the cube of the nesting of a function's control flow: 800 selections deep took it
// twenty seconds. The nesting is measured along the branches, before the validator sees the module.
TEST(SpirvCheck, NestedControlFlowIsHeldToADepth) {
  for (const SpirvTarget target : {SpirvTarget{}, SpirvTarget{.opengl = true}}) {
    EXPECT_EQ(spirv_module_fault(bytes_of(test::nested_selections(128)), target), std::nullopt);
    EXPECT_EQ(
        spirv_refusal(bytes_of(test::nested_selections(129)), target),
        "the module is refused for its control flow: its function %5 nests its control flow 129 deep, and 128 is the "
        "most taken");
  }
  EXPECT_EQ(spirv_module_fault(bytes_of(test::nested_selections(100000))),
            "its function %5 nests its control flow 100000 deep, and 128 is the most taken");
}

TEST(SpirvCheck, ControlFlowIsHeldToAnAmountInEachFunction) {
  // The validator's work grows faster than the function whether its constructs nest or follow one another.
  EXPECT_EQ(spirv_module_fault(bytes_of(test::nested_selections(1, 4096))), std::nullopt);
  EXPECT_EQ(spirv_module_fault(bytes_of(test::nested_selections(128, 3))), std::nullopt);
  EXPECT_EQ(spirv_refusal(bytes_of(test::nested_selections(1, 4097)), {.opengl = true}),
            "the module is refused for its control flow: its function %5 has 4097 selections, loops and switches, "
            "and 4096 is the most taken");
  EXPECT_EQ(spirv_module_fault(bytes_of(test::nested_selections(128, 4))),
            "the depths of its function %5's selections, loops and switches add up to 33024, and 32768 is the most "
            "taken");
}

// A driver's time grows faster than the square of a switch's cases, from a module as from GLSL: 5000 took fifteen
// seconds on either renderer.
TEST(SpirvCheck, SwitchCasesAreHeldToAnAmountInEachFunction) {
  for (const SpirvTarget target : {SpirvTarget{}, SpirvTarget{.opengl = true}}) {
    EXPECT_EQ(spirv_module_fault(bytes_of(test::switch_of(512)), target), std::nullopt);
    EXPECT_EQ(spirv_refusal(bytes_of(test::switch_of(513)), target),
              "the module is refused for its control flow: its function %5 has 513 cases in its switches, and 512 is "
              "the most taken");
  }
  EXPECT_EQ(spirv_module_fault(bytes_of(test::switch_of(10000))),
            "its function %5 has 10000 cases in its switches, and 512 is the most taken");
}

// A module whose every index is a constant inside its value is given to the driver as it stands; one with an index
// that only the running program knows, or one into an array whose length is not fixed, is rewritten.
TEST(SpirvCheck, OnlyAnIndexThatBoundingWouldChangeRewritesTheModule) {
  struct Case {
    const char* what;
    const char* index;  // the access chain that stores_through() takes
    bool rewritten;
  };
  for (const auto& [what, index, rewritten] : std::initializer_list<Case>{
           {"a constant index into an array", "%element = OpAccessChain %to_float %table %three", false},
           {"a constant member, then a constant index", "%element = OpAccessChain %to_float %pair %one %zero", false},
           {"an index read from the input", "%element = OpAccessChain %to_float %table %read", true},
           {"a constant index into an array of a specialised length", "%element = OpAccessChain %to_float %sized %zero",
            true},
           {"a constant index into a runtime array", "%element = OpAccessChain %to_buffer_float %block %zero %zero",
            true},
       }) {
    const std::vector<std::uint32_t> words = stores_through(index);
    for (const SpirvTarget target : {SpirvTarget{}, SpirvTarget{.opengl = true}}) {
      ASSERT_EQ(spirv_module_fault(bytes_of(words), target), std::nullopt) << what;
      const BoundedIndices bounded = with_bounded_indices(bytes_of(words), target);
      ASSERT_TRUE(bounded.words) << what << ": " << bounded.refusal;
      EXPECT_EQ(*bounded.words != words, rewritten) << what << (target.opengl ? " (OpenGL)" : "");
    }
  }
}

// The rewriting that bounds indices knows logical addressing without variable pointers only; a module that it cannot
// rewrite is not taken, and one that reaches buffers by their addresses is refused once it is found valid, before its
// interface is read or its indices are rewritten.
TEST(SpirvCheck, AModuleWhoseIndicesCannotBeBoundedIsRefused) {
  const std::vector<std::uint32_t> variable = test::compute_module(
      {.capabilities = "OpCapability VariablePointers\nOpExtension \"SPV_KHR_variable_pointers\""}, SPV_ENV_VULKAN_1_3);
  const std::vector<std::uint32_t> addressed = test::compute_module(
      {.capabilities = "OpCapability PhysicalStorageBufferAddresses\nOpExtension \"SPV_KHR_physical_storage_buffer\"",
       .memory_model = "PhysicalStorageBuffer64"},
      SPV_ENV_VULKAN_1_3);
  for (const SpirvTarget target : {SpirvTarget{}, SpirvTarget{.opengl = true}}) {
    EXPECT_EQ(spirv_refusal(bytes_of(variable), target), std::nullopt);
    const BoundedIndices bounded = with_bounded_indices(bytes_of(variable), target);
    EXPECT_FALSE(bounded.words);
    EXPECT_EQ(bounded.refusal,
              "the module is refused for its memory access: its indices cannot be held inside their values "
              "(graphics-robust-access: Can't process modules with VariablePointers capability)");

    EXPECT_EQ(spirv_refusal(bytes_of(addressed), target),
              "the module is refused for its memory access: it reaches buffers by their device addresses (the "
              "addressing model PhysicalStorageBuffer64), and the engine takes only modules whose memory it can hold "
              "inside their buffers");
  }
}

/// A compute module of the specialisation constants `constants`, declared after the types %int, %long, %float and
/// %ivec2 (of ints) and the constants %min (the least int), %minus_one and %one; where `length` is given, it sizes a
/// Private array of floats.
std::vector<std::uint32_t> with_constants(const std::string& constants, const std::string& length = "") {
  return test::compute_module({.capabilities = "OpCapability Int64", .declarations = R"(
          %int = OpTypeInt 32 1
          %long = OpTypeInt 64 1
          %float = OpTypeFloat 32
          %ivec2 = OpTypeVector %int 2
          %min = OpSpecConstant %int -2147483648
          %minus_one = OpSpecConstant %int -1
          %one = OpSpecConstant %int 1
          )" + constants + (length.empty() ? "" : "\n%array = OpTypeArray %float " + length + R"(
          %to_array = OpTypePointer Private %array
          %variable = OpVariable %to_array Private)")},
                              SPV_ENV_VULKAN_1_1);
}

/// `count` specialisation constants after %one, %c1 to %c`count`, each the operation `op` of the one before and
/// `operand` ("%one"), or of the one before twice where `operand` is empty.
std::string chain(std::uint32_t count, const char* op, const std::string& operand = "") {
  std::string text;
  for (std::uint32_t i = 1; i <= count; ++i) {
    const std::string before = i == 1 ? "%one" : "%c" + std::to_string(i - 1);
    text += utils::format("%%c%u = OpSpecConstantOp %%int %s %s %s\n", i, op, before.c_str(),
                          operand.empty() ? before.c_str() : operand.c_str());
  }
  return text;
}

// The optimiser that works out specialisation constants divides as the processor does, and the processor traps on
// the least integer divided by -1: the check works each operation out itself first.
TEST(SpirvCheck, ADivisionOfSpecialisationConstantsThatOverflowsIsRefused) {
  struct Case {
    std::string constants;
    const char* fault;  // after "the module is refused for its constants: "
  };
  for (const auto& [constants, fault] : std::initializer_list<Case>{
           {"%q = OpSpecConstantOp %int SDiv %min %minus_one",
            "the specialisation constant %11 divides -2147483648 by -1, which overflows"},
           {"%q = OpSpecConstantOp %int SRem %min %minus_one",
            "the specialisation constant %11 divides -2147483648 by -1, which overflows"},
           // The least int worked out of other constants, one component of a vector.
           {"%most = OpSpecConstantOp %int ISub %min %one\n"
            "%least = OpSpecConstantOp %int Not %most\n"
            "%pair = OpSpecConstantComposite %ivec2 %one %least\n"
            "%divisors = OpSpecConstantComposite %ivec2 %one %minus_one\n"
            "%q = OpSpecConstantOp %ivec2 SMod %pair %divisors",
            "the specialisation constant %15 divides -2147483648 by -1, which overflows"},
           {"%lmin = OpSpecConstant %long -9223372036854775808\n"
            "%lminus = OpSpecConstantOp %long SConvert %minus_one\n"
            "%q = OpSpecConstantOp %long SDiv %lmin %lminus",
            "the specialisation constant %13 divides -9223372036854775808 by -1, which overflows"},
           {"%q = OpSpecConstantOp %int SDiv %min %one", nullptr},
           {"%zero = OpSpecConstant %int 0\n%q = OpSpecConstantOp %int SDiv %min %zero", nullptr},
           {"%lmin = OpSpecConstant %long -9223372036854775808\n"
            "%lminus = OpSpecConstant %long -1\n"
            "%q = OpSpecConstantOp %long SDiv %lmin %lminus",
            "the specialisation constant %13 divides -9223372036854775808 by -1, which overflows"},
       }) {
    const std::vector<std::uint32_t> words = with_constants(constants);
    // The validator and the optimiser read a module in either byte order, and fold it either way.
    std::vector<std::uint32_t> in_other_order;
    for (const std::uint32_t word : words) in_other_order.push_back(__builtin_bswap32(word));
    const std::vector<std::uint32_t>& swapped = in_other_order;
    for (const SpirvTarget target : {SpirvTarget{.vulkan_minor = 1}, SpirvTarget{.opengl = true}}) {
      for (const auto* module : {&words, &swapped}) {
        if (module == &swapped && !fault) continue;
        EXPECT_EQ(
            spirv_refusal(bytes_of(*module), target),
            fault ? std::optional("the module is refused for its constants: " + std::string(fault)) : std::nullopt)
            << constants;
      }
    }
  }
}

// The reflection library follows the operations that give an array's length operand by operand, each time anew and
// one call inside another: a chain as deep as its stack ended the process, and one whose operations each name the one
// before twice doubled its time with each link. It takes a vector shuffle's literal operands for ids, and stops.
TEST(SpirvCheck, TheOperationsThatGiveAnArraysLengthAreHeldToWhatCanBeFollowed) {
  struct Case {
    std::string constants, length;
    const char* fault;  // after "the module is refused for its constants: "
  };
  for (const auto& [constants, length, fault] : std::initializer_list<Case>{
           {chain(1024, "IAdd", "%one"), "%c1024", nullptr},
           {chain(1025, "IAdd", "%one"), "%c1025",
            "the specialisation constant %1035 is worked out through 1025 operations, one inside another, and 1024 is "
            "the most taken"},
           // Deep, and used by nothing: the driver still works it out.
           {chain(1025, "IAdd", "%one"), "",
            "the specialisation constant %1035 is worked out through 1025 operations, one inside another, and 1024 is "
            "the most taken"},
           {chain(1024, "IAdd", "%one") + "%pair = OpSpecConstantComposite %ivec2 %c1024 %one\n", "",
            "the constant composite %1035 is made through 1025 composites and operations, one inside another, and "
            "1024 is the most taken"},
           {chain(12, "IAdd"), "%c12", nullptr},
           {chain(16, "IAdd"), "%c16",
            "following the specialisation constants that give its arrays' lengths takes 131071 steps, and 75008 is the "
            "most taken for a module of its size"},
           // Not followed where nothing's length is worked out through them.
           {chain(40, "IAdd"), "", nullptr},
           {"%pair = OpSpecConstantComposite %ivec2 %one %one\n"
            "%swapped = OpSpecConstantOp %ivec2 VectorShuffle %pair %pair 1 0\n"
            "%first = OpSpecConstantOp %int CompositeExtract %swapped 0",
            "%first",
            "the length of the array type %14 is worked out through a vector shuffle of specialisation constants, "
            "which the reflection library cannot follow"},
           {"%pair = OpSpecConstantComposite %ivec2 %one %one\n"
            "%swapped = OpSpecConstantOp %ivec2 VectorShuffle %pair %pair 1 0",
            "%one", nullptr},
       }) {
    const std::vector<std::uint32_t> words = with_constants(constants, length);
    for (const SpirvTarget target : {SpirvTarget{.vulkan_minor = 1}, SpirvTarget{.opengl = true}}) {
      EXPECT_EQ(spirv_refusal(bytes_of(words), target),
                fault ? std::optional("the module is refused for its constants: " + std::string(fault)) : std::nullopt)
          << length << " of " << constants.substr(0, 200);
    }
  }
}

}  // namespace
}  // namespace tvc
