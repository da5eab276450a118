// Command lists. Draws never record into one; passes, push constants and ray dispatches can.

#include "plugins/vulkan2/plugin.h"

namespace tvc::vulkan {
namespace {

constexpr unsigned kMostSwapchainImages = 16;

/// Logs a failure as "<operation> - error code: ...".
int succeeded(const CommandList& list, const char* operation, VkResult result) {
  if (result != VK_SUCCESS) list.device.log.tracef_error("%s - error code: %s", operation, vk_err_to_str(result));
  return result == VK_SUCCESS;
}

bool allocate_commands(CommandList& list) {
  const bool secondary = list.handle.type == GpuCommandList::kSecondary;
  VkResult result = VK_SUCCESS;
  list.commands = vk_command_buffer::create(
      list.device, secondary ? VK_COMMAND_BUFFER_LEVEL_SECONDARY : VK_COMMAND_BUFFER_LEVEL_PRIMARY, result);
  if (!list.commands) list.device.log.tracef_error("vk_command_buffer_init() failed (err: %s).", vk_err_to_str(result));
  return list.commands != nullptr;
}

int begin_list(const CommandList& list, const char* operation) {
  if (list.commands->is_primary()) return succeeded(list, operation, list.commands->begin());
  if (!list.device.presenter) return 0;
  vk_swapchain& swapchain = list.device.presenter->swapchain();
  const Pass pass = swapchain.pass();
  if (!succeeded(list, operation, list.commands->begin(&pass))) return 0;
  list.commands->keep(swapchain.shared_from_this());
  return 1;
}

int begin_window_pass(CommandList* list, unsigned image_index, vk_swapchain::Start start, bool secondary) {
  return list && list->device.presenter &&
         list->device.presenter->swapchain().begin_pass(*list->commands, image_index, start, secondary);
}

/// A secondary buffer is recorded for the window's pass, and runs only in one that was begun for such buffers.
int execute_secondary(CommandList& primary, const CommandList& secondary) {
  const auto& commands = secondary.commands;
  if (&primary.device != &secondary.device || !primary.commands->takes_secondaries() || !commands ||
      commands->is_primary() || !commands->is_executable()) {
    return 0;
  }
  const VkCommandBuffer handle = commands->handle();
  primary.device.vk.vkCmdExecuteCommands(primary.commands->handle(), 1, &handle);
  primary.commands->keep(commands);
  return 1;
}

VkResult submit_list(const CommandList& list) {
  Presenter* presenter = list.device.presenter.get();
  return presenter ? presenter->execute(*list.commands) : list.commands->submit({});
}

}  // namespace

CommandList* VulkanPLugin::usable(GpuCommandList* list) {
  CommandList* record = command_lists_.find(list);
  return record && record->commands ? record : nullptr;
}

vk_command_buffer* VulkanPLugin::recording(vk_logical_device& device, GpuCommandList* list) {
  if (!list) return device.active;
  const CommandList* record = usable(list);
  const bool open = record && &record->device == &device && record->commands->is_recording() &&
                    !record->commands->takes_secondaries();
  return open ? record->commands.get() : nullptr;
}

GpuCommandList* VulkanPLugin::command_list_create(RendererGpu* gpu, int type) {
  vk_logical_device* device = device_of(gpu);
  if (!device) return nullptr;
  auto list = std::make_unique<CommandList>(*device);
  const int id = list->handle.id;
  list->handle.type = type;
  return allocate_commands(*list) ? handle_of(command_lists_.add(id, std::move(list))) : nullptr;
}

int VulkanPLugin::command_list_init(GpuCommandList* list) {
  CommandList* record = command_lists_.find(list);
  return record && allocate_commands(*record);
}

int VulkanPLugin::command_list_cleanup(GpuCommandList* list) {
  CommandList* record = usable(list);
  if (record) record->commands.reset();
  return record != nullptr;
}

int VulkanPLugin::command_list_kill(GpuCommandList* list) { return list && command_lists_.erase(list->id); }

int VulkanPLugin::command_list_killall(RendererGpu* gpu) {
  command_lists_.erase_all(device_of(gpu));
  return device_of(gpu) != nullptr;
}

void VulkanPLugin::command_list_set_current(RendererGpu* gpu, GpuCommandList* list) {
  const CommandList* record = command_lists_.find(list);
  vk_logical_device* device = gpu ? device_of(gpu) : record ? &record->device : nullptr;
  if (device) device->current_command_list = record ? list->id : 0;
}

GpuCommandList* VulkanPLugin::command_list_get_current(RendererGpu* gpu) {
  const vk_logical_device* device = device_of(gpu);
  return device ? command_list_get(device->current_command_list) : nullptr;
}

GpuCommandList* VulkanPLugin::command_list_get(int id) { return handle_of(command_lists_.find(id)); }

GpuCommandList* VulkanPLugin::command_list_get_by_index(RendererGpu* gpu, size_t index) {
  if (index == 0 && command_list_get_num(gpu) == 0) return command_list_create(gpu, GpuCommandList::kPrimary);
  return handle_of(command_lists_.at(device_of(gpu), index));
}

size_t VulkanPLugin::command_list_get_num(RendererGpu* gpu) { return command_lists_.of(device_of(gpu)).size(); }

void VulkanPLugin::command_list_set_swapchain_buffer_index(GpuCommandList* list, unsigned index) {
  if (CommandList* record = usable(list)) record->swapchain_image = index;
}

int VulkanPLugin::command_list_open(GpuCommandList* list) {
  CommandList* record = usable(list);
  if (!record || !begin_list(*record, "command_list_open")) return 0;
  record->device.current_command_list = list->id;
  return 1;
}

int VulkanPLugin::command_list_close(GpuCommandList* list) {
  CommandList* record = usable(list);
  if (!record) return 0;
  record->device.current_command_list = 0;
  return succeeded(*record, "command_list_close", record->commands->end());
}

int VulkanPLugin::vk_command_buffer_begin(GpuCommandList* list) {
  CommandList* record = usable(list);
  return record && begin_list(*record, "command_buffer_begin");
}

int VulkanPLugin::vk_command_buffer_end(GpuCommandList* list) {
  const CommandList* record = usable(list);
  return record && record->commands->end() == VK_SUCCESS;
}

int VulkanPLugin::command_list_reset(GpuCommandList* list) {
  const CommandList* record = usable(list);
  return record && record->commands->reset() == VK_SUCCESS;
}

int VulkanPLugin::vk_command_buffer_submit(GpuCommandList* list) {
  const CommandList* record = usable(list);
  return record && succeeded(*record, "command_buffer_submit", submit_list(*record)) &&
         record->commands->wait() == VK_SUCCESS;
}

int VulkanPLugin::command_list_execute(GpuCommandList* list) {
  const CommandList* record = usable(list);
  return record && record->swapchain_image < kMostSwapchainImages && submit_list(*record) == VK_SUCCESS;
}

int VulkanPLugin::render_pass_begin(GpuCommandList* list, bool secondary) {
  const CommandList* record = usable(list);
  return record && record->device.presenter &&
         render_pass_begin_v2(list, record->device.presenter->image_index(), secondary);
}

int VulkanPLugin::render_pass_begin_v2(GpuCommandList* list, unsigned image_index, bool secondary) {
  return begin_window_pass(usable(list), image_index, vk_swapchain::Start::kClear, secondary);
}

int VulkanPLugin::render_pass_begin_v3(GpuCommandList* list, const float* clear, unsigned image_index, bool secondary) {
  if (clear && usable(list)) clear_color_depth_buffers(clear[0], clear[1], clear[2], clear[3], clear[4]);
  return begin_window_pass(usable(list), image_index,
                           clear ? vk_swapchain::Start::kClear : vk_swapchain::Start::kUndefined, secondary);
}

int VulkanPLugin::render_pass_end(GpuCommandList* list) {
  const CommandList* record = usable(list);
  return record && record->commands->end_pass();
}

int VulkanPLugin::command_list_pipeline_barrier(GpuCommandList* list) {
  // Callers ask for the move to the present layout here. Every window pass ends in it, so nothing is left to record.
  const CommandList* record = usable(list);
  return record && record->device.presenter;
}

int VulkanPLugin::command_list_execute_secondary_cmd(GpuCommandList* primary, GpuCommandList* secondary) {
  return usable(primary) && usable(secondary) && execute_secondary(*usable(primary), *usable(secondary));
}

int VulkanPLugin::command_list_execute_all_secondary_cmds(GpuCommandList* list) {
  CommandList* primary = usable(list);
  if (!primary) return 0;
  int all_executed = 1;
  for (const CommandList* other : command_lists_.of(&primary->device)) {
    if (other->handle.type == GpuCommandList::kSecondary) all_executed &= execute_secondary(*primary, *other);
  }
  return all_executed;
}

}  // namespace tvc::vulkan
