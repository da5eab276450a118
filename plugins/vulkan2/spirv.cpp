#include "plugins/vulkan2/spirv.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>

namespace tvc::vulkan::spirv {
namespace {

// The Sampled operand of an image type, which the headers do not name.
constexpr uint32_t kSampledWithSampler = 1, kReadWithoutSampler = 2;
constexpr size_t kEntryPointNameWord = 3;

constexpr std::pair<VkShaderStageFlagBits, spv::ExecutionModel> kExecutionModels[] = {
    {VK_SHADER_STAGE_VERTEX_BIT, spv::ExecutionModelVertex},
    {VK_SHADER_STAGE_TESSELLATION_CONTROL_BIT, spv::ExecutionModelTessellationControl},
    {VK_SHADER_STAGE_TESSELLATION_EVALUATION_BIT, spv::ExecutionModelTessellationEvaluation},
    {VK_SHADER_STAGE_GEOMETRY_BIT, spv::ExecutionModelGeometry},
    {VK_SHADER_STAGE_FRAGMENT_BIT, spv::ExecutionModelFragment},
    {VK_SHADER_STAGE_COMPUTE_BIT, spv::ExecutionModelGLCompute},
    {VK_SHADER_STAGE_TASK_BIT_NV, spv::ExecutionModelTaskNV},
    {VK_SHADER_STAGE_MESH_BIT_NV, spv::ExecutionModelMeshNV},
    {VK_SHADER_STAGE_RAYGEN_BIT_KHR, spv::ExecutionModelRayGenerationKHR},
    {VK_SHADER_STAGE_INTERSECTION_BIT_KHR, spv::ExecutionModelIntersectionKHR},
    {VK_SHADER_STAGE_ANY_HIT_BIT_KHR, spv::ExecutionModelAnyHitKHR},
    {VK_SHADER_STAGE_CLOSEST_HIT_BIT_KHR, spv::ExecutionModelClosestHitKHR},
    {VK_SHADER_STAGE_MISS_BIT_KHR, spv::ExecutionModelMissKHR},
    {VK_SHADER_STAGE_CALLABLE_BIT_KHR, spv::ExecutionModelCallableKHR},
};

/// The words of the operands through which an instruction reaches memory: any variable among them is used.
std::vector<uint32_t> pointer_operands(std::span<const uint32_t> instruction) {
  const uint32_t op = opcode_of(instruction);
  const auto words = [&](size_t first, size_t last) {
    std::vector<uint32_t> ids;
    for (size_t i = first; i <= last && i < instruction.size(); ++i) ids.push_back(instruction[i]);
    return ids;
  };
  switch (op) {
    case spv::OpStore:
    case spv::OpAtomicStore:
    case spv::OpAtomicFlagClear:
      return words(1, 1);
    case spv::OpCopyMemory:
    case spv::OpCopyMemorySized:
      return words(1, 2);
    case spv::OpFunctionCall:
      return words(4, instruction.size());
    case spv::OpImageTexelPointer:
    case spv::OpLoad:
    case spv::OpAccessChain:
    case spv::OpInBoundsAccessChain:
    case spv::OpPtrAccessChain:
    case spv::OpArrayLength:
    case spv::OpInBoundsPtrAccessChain:
    case spv::OpCopyObject:
    case spv::OpAtomicFlagTestAndSet:
    case spv::OpAtomicFMinEXT:
    case spv::OpAtomicFMaxEXT:
    case spv::OpAtomicFAddEXT:
      return words(3, 3);
    default:
      return op >= spv::OpAtomicLoad && op <= spv::OpAtomicXor ? words(3, 3) : std::vector<uint32_t>{};
  }
}

/// The descriptor types that serve a resource of this type, in this storage class.
std::vector<VkDescriptorType> types_for(std::span<const uint32_t> type, uint32_t storage, bool block,
                                        bool buffer_block) {
  switch (opcode_of(type)) {
    case spv::OpTypeSampledImage:
      return {VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER};
    case spv::OpTypeSampler:
      return {VK_DESCRIPTOR_TYPE_SAMPLER, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER};
    case spv::OpTypeAccelerationStructureKHR:
      return {VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR, VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_NV};
    case spv::OpTypeImage: {
      if (type.size() < 8) return {};
      const uint32_t dim = type[3], sampled = type[7];
      if (dim == spv::DimSubpassData) return {VK_DESCRIPTOR_TYPE_INPUT_ATTACHMENT};
      if (dim == spv::DimBuffer) {
        if (sampled == kSampledWithSampler) return {VK_DESCRIPTOR_TYPE_UNIFORM_TEXEL_BUFFER};
        if (sampled == kReadWithoutSampler) return {VK_DESCRIPTOR_TYPE_STORAGE_TEXEL_BUFFER};
        return {VK_DESCRIPTOR_TYPE_UNIFORM_TEXEL_BUFFER, VK_DESCRIPTOR_TYPE_STORAGE_TEXEL_BUFFER};
      }
      if (sampled == kReadWithoutSampler) return {VK_DESCRIPTOR_TYPE_STORAGE_IMAGE};
      if (sampled == kSampledWithSampler)
        return {VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER};
      return {VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER,
              VK_DESCRIPTOR_TYPE_STORAGE_IMAGE};
    }
    case spv::OpTypeStruct:
      if (storage == spv::StorageClassStorageBuffer || (storage == spv::StorageClassUniform && buffer_block))
        return {VK_DESCRIPTOR_TYPE_STORAGE_BUFFER, VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC};
      if (storage == spv::StorageClassUniform && block)
        return {VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER, VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC,
                VK_DESCRIPTOR_TYPE_INLINE_UNIFORM_BLOCK};
      return {};
    default:
      return {};
  }
}

}  // namespace

std::vector<uint32_t> words_of(std::span<const std::byte> code) {
  std::vector<uint32_t> words(code.size() / sizeof(uint32_t));
  std::memcpy(words.data(), code.data(), words.size() * sizeof(uint32_t));
  return words;
}

std::string_view literal_string(std::span<const uint32_t> instruction, size_t word) {
  if (word >= instruction.size()) return {};
  const auto* text = reinterpret_cast<const char*>(instruction.data() + word);
  return {text, strnlen(text, (instruction.size() - word) * sizeof(uint32_t))};
}

uint32_t execution_model(VkShaderStageFlagBits stage) {
  const auto found =
      std::ranges::find(kExecutionModels, stage, &std::pair<VkShaderStageFlagBits, spv::ExecutionModel>::first);
  return found != std::end(kExecutionModels) ? uint32_t{found->second} : kNoExecutionModel;
}

Interface read_interface(std::span<const uint32_t> words, VkShaderStageFlagBits stage, std::string_view name) {
  struct Variable {
    uint32_t type, storage;
  };
  struct Place {
    std::optional<uint32_t> set, binding;
  };
  std::map<uint32_t, std::span<const uint32_t>> types;  // by result id
  std::map<uint32_t, uint32_t> constants;
  std::map<uint32_t, Variable> variables;
  std::map<uint32_t, Place> places;
  /// What the code of a function reaches directly.
  struct Function {
    std::vector<uint32_t> callees, pointers;
  };
  std::map<uint32_t, Function> functions;  // by result id
  Function* function = nullptr;            // the one whose body is being read
  std::optional<uint32_t> entry;
  const uint32_t model = execution_model(stage);
  std::set<uint32_t> blocks, buffer_blocks;

  for_each_instruction(words, [&](std::span<const uint32_t> instruction) {
    const uint32_t op = opcode_of(instruction);
    const size_t size = instruction.size();
    if (op == spv::OpEntryPoint && size > kEntryPointNameWord && instruction[1] == model && !entry &&
        literal_string(instruction, kEntryPointNameWord) == name) {
      entry = instruction[2];
    } else if (op == spv::OpFunction && size >= 3) {
      function = &functions[instruction[2]];
    } else if (op == spv::OpFunctionEnd) {
      function = nullptr;
    } else if (op == spv::OpDecorate && size >= 3) {
      const uint32_t target = instruction[1], decoration = instruction[2];
      if (decoration == spv::DecorationBlock) blocks.insert(target);
      if (decoration == spv::DecorationBufferBlock) buffer_blocks.insert(target);
      if (decoration == spv::DecorationDescriptorSet && size >= 4) places[target].set = instruction[3];
      if (decoration == spv::DecorationBinding && size >= 4) places[target].binding = instruction[3];
    } else if ((op == spv::OpTypeImage || op == spv::OpTypeSampler || op == spv::OpTypeSampledImage ||
                op == spv::OpTypeArray || op == spv::OpTypeRuntimeArray || op == spv::OpTypeStruct ||
                op == spv::OpTypePointer || op == spv::OpTypeAccelerationStructureKHR) &&
               size >= 2) {
      types[instruction[1]] = instruction;
    } else if (op == spv::OpConstant && size >= 4) {
      constants[instruction[2]] = instruction[3];
    } else if (op == spv::OpVariable && size >= 4) {
      variables[instruction[2]] = {instruction[1], instruction[3]};
    } else if (function) {
      // An entry point's interface may name variables that its code never touches: only the code tells.
      if (op == spv::OpFunctionCall && size >= 4) function->callees.push_back(instruction[3]);
      for (const uint32_t id : pointer_operands(instruction)) function->pointers.push_back(id);
    }
  });

  // The functions that the entry point reaches, walked with a list rather than by recursion: a hostile module's
  // calls may nest deep or loop.
  std::set<uint32_t> reached, used;
  std::vector<uint32_t> pending;
  if (entry) pending.push_back(*entry);
  while (!pending.empty()) {
    const uint32_t id = pending.back();
    pending.pop_back();
    const auto found = functions.find(id);
    if (found == functions.end() || !reached.insert(id).second) continue;
    used.insert(found->second.pointers.begin(), found->second.pointers.end());
    for (const uint32_t callee : found->second.callees) {
      if (!reached.contains(callee)) pending.push_back(callee);
    }
  }

  const auto type_of = [&](uint32_t id) {
    const auto found = types.find(id);
    return found != types.end() ? found->second : std::span<const uint32_t>{};
  };
  Interface interface;
  for (const auto& [id, variable] : variables) {
    if (!used.contains(id)) continue;
    if (variable.storage == spv::StorageClassPushConstant) {
      interface.push_constants = true;
      continue;
    }
    const bool holds_descriptors = variable.storage == spv::StorageClassUniformConstant ||
                                   variable.storage == spv::StorageClassUniform ||
                                   variable.storage == spv::StorageClassStorageBuffer;
    const auto place = places.find(id);
    if (!holds_descriptors || place == places.end() || !place->second.binding) continue;

    Resource resource{.set = place->second.set.value_or(0), .binding = *place->second.binding};
    std::span<const uint32_t> type = type_of(variable.type);
    if (type.size() >= 4 && opcode_of(type) == spv::OpTypePointer) type = type_of(type[3]);
    for (int depth = 0; depth < 8 && type.size() >= 3; ++depth) {
      if (opcode_of(type) == spv::OpTypeArray && type.size() >= 4) {
        const auto length = constants.find(type[3]);
        if (length != constants.end()) {
          resource.count =
              static_cast<uint32_t>(std::min<uint64_t>(uint64_t{resource.count} * length->second, UINT32_MAX));
        }
      } else if (opcode_of(type) != spv::OpTypeRuntimeArray) {
        break;
      }
      type = type_of(type[2]);
    }
    if (!type.empty()) {
      resource.types = types_for(type, variable.storage, blocks.contains(type[1]), buffer_blocks.contains(type[1]));
    }
    interface.resources.push_back(std::move(resource));
  }
  return interface;
}

const char* describe(VkDescriptorType type) {
  switch (type) {
    case VK_DESCRIPTOR_TYPE_SAMPLER:
      return "a sampler";
    case VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER:
      return "a combined image sampler";
    case VK_DESCRIPTOR_TYPE_SAMPLED_IMAGE:
      return "a sampled image";
    case VK_DESCRIPTOR_TYPE_STORAGE_IMAGE:
      return "a storage image";
    case VK_DESCRIPTOR_TYPE_UNIFORM_TEXEL_BUFFER:
      return "a uniform texel buffer";
    case VK_DESCRIPTOR_TYPE_STORAGE_TEXEL_BUFFER:
      return "a storage texel buffer";
    case VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER:
    case VK_DESCRIPTOR_TYPE_UNIFORM_BUFFER_DYNAMIC:
      return "a uniform buffer";
    case VK_DESCRIPTOR_TYPE_STORAGE_BUFFER:
    case VK_DESCRIPTOR_TYPE_STORAGE_BUFFER_DYNAMIC:
      return "a storage buffer";
    case VK_DESCRIPTOR_TYPE_INPUT_ATTACHMENT:
      return "an input attachment";
    case VK_DESCRIPTOR_TYPE_INLINE_UNIFORM_BLOCK:
      return "an inline uniform block";
    case VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_KHR:
    case VK_DESCRIPTOR_TYPE_ACCELERATION_STRUCTURE_NV:
      return "an acceleration structure";
    default:
      return "a descriptor of another kind";
  }
}

}  // namespace tvc::vulkan::spirv
