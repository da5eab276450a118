// The software GPU has one memory type and one queue family, so these choices are tested on made-up hardware.

#include "plugins/vulkan2/choices.h"

#include <gtest/gtest.h>

#include <vector>

namespace tvc::vulkan {
namespace {

TEST(Choices, MemoryTypeOfADiscreteGpu) {
  constexpr uint32_t kLocal = 1, kVisible = 2, kCoherent = 4, kCached = 8, kHost = kVisible | kCoherent;
  const VkPhysicalDeviceMemoryProperties memory{5, {{0}, {kLocal}, {kVisible | kCached}, {kHost}, {kHost | kCached}}};
  const struct {
    uint32_t type_bits, required, preferred;
    std::optional<uint32_t> type;
  } cases[] = {
      {0b11111, 0, kLocal, 1},      {0b11101, 0, kLocal, 0},       {0b11111, kHost, 0, 3}, {0b11111, kHost, kCached, 4},
      {0b01111, kHost, kCached, 3}, {0b00111, kHost, kCached, {}}, {0, 0, 0, {}},          {0b100000, 0, 0, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vk_memory_type_from_properties(memory, c.type_bits, c.required, c.preferred), c.type) << &c - cases;
  }
}

TEST(Choices, QueueFamilies) {
  constexpr QueueFamily kNeither{}, kDraws{true, false}, kPresents{false, true}, kBoth{true, true};
  const struct {
    std::vector<QueueFamily> families;
    std::optional<uint32_t> graphics, present;
  } cases[] = {
      {{kDraws, kPresents, kBoth}, 2, 2},
      {{kPresents, kDraws, kDraws, kPresents}, 1, 0},
      {{kNeither, kDraws}, 1, {}},
      {{}, {}, {}},
  };
  for (const auto& c : cases) {
    const QueueChoice choice = choose_queue_families(c.families);
    EXPECT_EQ(std::pair(choice.graphics, choice.present), std::pair(c.graphics, c.present)) << &c - cases;
  }
}

TEST(Choices, SampleCountIsTheNearestThatBothMasksHold) {
  // The fewest at or above the request, as GLX chooses a visual; the most below it where there are none above.
  const struct {
    const char* mode;
    uint32_t color, depth, samples;
  } cases[] = {{"2X MSAA", 0x5, 0x5, 4},   {"2X MSAA", 0x7F, 0x15, 4},  {"2X MSAA", 0x7F, 0x7F, 2},
               {"8X MSAA", 0x5, 0x5, 4},   {"16X MSAA", 0x7F, 0x0F, 8}, {"8X MSAA", 0xB, 0x7, 2},
               {"4x MSAA", 0x7F, 0x7F, 1}, {"Off", 0x7F, 0x7F, 1},      {"Off", 0x4, 0x4, 1}};
  for (const auto& c : cases) {
    const VkPhysicalDeviceLimits limits{.framebufferColorSampleCounts = c.color,
                                        .framebufferDepthSampleCounts = c.depth};
    EXPECT_EQ(usable_sample_count(limits, requested_samples(c.mode)), c.samples) << &c - cases;
  }
}

TEST(Choices, Swapchain) {
  const auto format = [](std::vector<VkSurfaceFormatKHR> formats) { return choose_surface_format(formats).format; };
  EXPECT_EQ(format({{VK_FORMAT_B8G8R8A8_SRGB}, {VK_FORMAT_R8G8B8A8_UNORM}}), VK_FORMAT_R8G8B8A8_UNORM);
  EXPECT_EQ(format({{VK_FORMAT_B8G8R8A8_SRGB}}), VK_FORMAT_B8G8R8A8_SRGB);
  EXPECT_EQ(format({{VK_FORMAT_UNDEFINED}}), VK_FORMAT_R8G8B8A8_UNORM);

  constexpr VkPresentModeKHR kFifo = VK_PRESENT_MODE_FIFO_KHR, kMailbox = VK_PRESENT_MODE_MAILBOX_KHR,
                             kNow = VK_PRESENT_MODE_IMMEDIATE_KHR;
  EXPECT_EQ(choose_present_mode(std::vector{kNow, kMailbox, kFifo}, true, 0), kFifo);
  EXPECT_EQ(choose_present_mode(std::vector{kMailbox, kNow, kFifo}, false, 0), kNow);
  EXPECT_EQ(choose_present_mode(std::vector{kFifo, kMailbox}, false, 0), kMailbox);
  EXPECT_EQ(choose_present_mode(std::vector{kNow, kFifo}, false, 2), kFifo);

  EXPECT_EQ(choose_image_count({2, 2}), 2u);
  EXPECT_EQ(choose_image_count({2, 0}), 3u);

  const VkSurfaceCapabilitiesKHR sizeless{2, 0, {UINT32_MAX, UINT32_MAX}, {1, 1}, {1920, 1080}};
  EXPECT_EQ(choose_extent(sizeless, {640, 4000}, false).height, 1080u);
  EXPECT_EQ(choose_extent(sizeless, {640, 480}, true).width, 1920u);
}

TEST(Choices, BindingTable) {
  const auto layout = [](uint32_t handle_alignment, uint32_t generators, uint32_t misses) {
    const BindingTableLayout table = lay_out_binding_table(
        {.shaderGroupHandleSize = 32, .shaderGroupBaseAlignment = 64, .shaderGroupHandleAlignment = handle_alignment},
        generators, misses, 1);
    return std::vector{table.ray_generation.size, table.miss.deviceAddress, table.miss.size, table.hit.deviceAddress,
                       table.size};
  };
  using Numbers = std::vector<VkDeviceSize>;
  EXPECT_EQ(layout(32, 1, 1), (Numbers{32, 64, 32, 128, 192}));
  EXPECT_EQ(layout(0, 1, 2), (Numbers{32, 64, 64, 128, 192}));
  EXPECT_EQ(layout(64, 3, 2), (Numbers{64, 192, 128, 320, 384}));
}

}  // namespace
}  // namespace tvc::vulkan
