// What the system's drivers alone charge for the way a shader picks its textures, with nothing of ours involved.
// Each side draws the same frames: 40 blended shells over a 320 x 240 target, whose pixel stage reads two noise
// textures. OpenGL binds them to two fixed units; Vulkan reads them from two fixed bindings, and then from an array
// of 20 that a push constant indexes. Each frame waits for the GPU. The three are timed in turn several times, and
// the medians are printed as Vulkan over OpenGL: the drivers' own difference, which no target applies to.

#define GL_GLEXT_PROTOTYPES
#include <GL/glx.h>
#include <GL/glxext.h>
#include <vulkan/vulkan.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 320;
constexpr uint32_t kHeight = 240;
constexpr int kLayers = 40;
constexpr uint32_t kTextures = 20;
constexpr uint32_t kTextureSize = 64;
constexpr int kFramesPerRun = 20;
constexpr int kRuns = 9;

[[noreturn]] void fail(const std::string& what) {
  std::fprintf(stderr, "%s\n", what.c_str());
  std::exit(1);
}

std::string read_file(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) fail("cannot read " + path);
  return {std::istreambuf_iterator<char>(file), {}};
}

/// The texels of every noise texture, one after another: random colours, and an alpha that marks hairs.
std::vector<uint8_t> noise_texels() {
  std::mt19937 random(7);
  std::vector<uint8_t> texels(size_t{kTextures} * kTextureSize * kTextureSize * 4);
  for (size_t i = 0; i < texels.size(); i += 4) {
    for (size_t channel = 0; channel < 3; ++channel) texels[i + channel] = static_cast<uint8_t>(128 + random() % 128);
    texels[i + 3] = random() % 4 == 0 ? 255 : 0;
  }
  return texels;
}

// OpenGL: a core context on a small window, drawing into a framebuffer object of the target's size.
class OpenGlSide {
 public:
  explicit OpenGlSide(const std::vector<uint8_t>& texels) {
    display_ = XOpenDisplay(nullptr);
    if (!display_) fail("no X display");
    const int wanted[] = {GLX_DRAWABLE_TYPE, GLX_WINDOW_BIT, GLX_RENDER_TYPE, GLX_RGBA_BIT, None};
    int count = 0;
    GLXFBConfig* configs = glXChooseFBConfig(display_, DefaultScreen(display_), wanted, &count);
    if (!configs || count == 0) fail("no GLX framebuffer configuration");
    const GLXFBConfig config = configs[0];
    XFree(configs);
    XVisualInfo* visual = glXGetVisualFromFBConfig(display_, config);
    const Window root = DefaultRootWindow(display_);
    XSetWindowAttributes attributes{.colormap = XCreateColormap(display_, root, visual->visual, AllocNone)};
    window_ = XCreateWindow(display_, root, 0, 0, kWidth, kHeight, 0, visual->depth, InputOutput, visual->visual,
                            CWColormap | CWBorderPixel, &attributes);
    XFree(visual);
    const auto create = reinterpret_cast<PFNGLXCREATECONTEXTATTRIBSARBPROC>(
        glXGetProcAddressARB(reinterpret_cast<const GLubyte*>("glXCreateContextAttribsARB")));
    const int version[] = {
        GLX_CONTEXT_MAJOR_VERSION_ARB,    4,   GLX_CONTEXT_MINOR_VERSION_ARB, 5, GLX_CONTEXT_PROFILE_MASK_ARB,
        GLX_CONTEXT_CORE_PROFILE_BIT_ARB, None};
    context_ = create ? create(display_, config, nullptr, True, version) : nullptr;
    if (!context_ || !glXMakeCurrent(display_, window_, context_)) fail("no OpenGL 4.5 context");

    glGenTextures(1, &target_);
    glBindTexture(GL_TEXTURE_2D, target_);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kWidth, kHeight);
    glGenFramebuffers(1, &framebuffer_);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target_, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) fail("incomplete framebuffer");

    glGenTextures(2, noise_);
    for (GLuint unit = 0; unit < 2; ++unit) {
      glActiveTexture(GL_TEXTURE0 + unit);
      glBindTexture(GL_TEXTURE_2D, noise_[unit]);
      glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, kTextureSize, kTextureSize);
      glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kTextureSize, kTextureSize, GL_RGBA, GL_UNSIGNED_BYTE,
                      texels.data() + size_t{unit} * kTextureSize * kTextureSize * 4);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
    }

    program_ = glCreateProgram();
    for (const auto& [stage, file] :
         {std::pair{GL_VERTEX_SHADER, "sampler_arrays.vert"}, std::pair{GL_FRAGMENT_SHADER, "sampler_arrays.frag"}}) {
      const std::string text = read_file(std::string(SHADER_SOURCE_DIR) + "/" + file);
      const char* source = text.c_str();
      const GLuint shader = glCreateShader(stage);
      glShaderSource(shader, 1, &source, nullptr);
      glCompileShader(shader);
      GLint compiled = 0;
      glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
      if (!compiled) fail(std::string("cannot compile ") + file);
      glAttachShader(program_, shader);
      glDeleteShader(shader);
    }
    glLinkProgram(program_);
    GLint linked = 0;
    glGetProgramiv(program_, GL_LINK_STATUS, &linked);
    if (!linked) fail("cannot link the OpenGL program");
    layer_ = glGetUniformLocation(program_, "layer");
    glGenVertexArrays(1, &vertex_array_);
  }

  ~OpenGlSide() {
    glDeleteVertexArrays(1, &vertex_array_);
    glDeleteProgram(program_);
    glDeleteTextures(2, noise_);
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteTextures(1, &target_);
    glXMakeCurrent(display_, None, nullptr);
    glXDestroyContext(display_, context_);
    XDestroyWindow(display_, window_);
    XCloseDisplay(display_);
  }

  void frame() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    glViewport(0, 0, kWidth, kHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glBindVertexArray(vertex_array_);
    for (int layer = 0; layer < kLayers; ++layer) {
      glUniform1f(layer_, static_cast<float>(layer));
      glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
    }
    glFinish();
  }

 private:
  Display* display_ = nullptr;
  Window window_ = 0;
  GLXContext context_ = nullptr;
  GLuint target_ = 0, framebuffer_ = 0, noise_[2] = {}, program_ = 0, vertex_array_ = 0;
  GLint layer_ = -1;
};

void check(VkResult result, const char* call) {
  if (result != VK_SUCCESS) fail(std::string(call) + " failed: " + std::to_string(result));
}
#define CHECK(call) check(call, #call)

struct PushConstants {
  float layer;
  uint32_t first;
};

// Vulkan: the first device, drawing into an image of the target's size with one of two pipelines.
class VulkanSide {
 public:
  enum Variant { kFixed, kIndexed };

  explicit VulkanSide(const std::vector<uint8_t>& texels) {
    VkApplicationInfo application{.sType = VK_STRUCTURE_TYPE_APPLICATION_INFO, .apiVersion = VK_API_VERSION_1_0};
    VkInstanceCreateInfo instance_info{.sType = VK_STRUCTURE_TYPE_INSTANCE_CREATE_INFO,
                                       .pApplicationInfo = &application};
    CHECK(vkCreateInstance(&instance_info, nullptr, &instance_));
    uint32_t count = 1;
    const VkResult listed = vkEnumeratePhysicalDevices(instance_, &count, &physical_);
    if ((listed != VK_SUCCESS && listed != VK_INCOMPLETE) || count == 0) fail("no Vulkan device");

    std::vector<VkQueueFamilyProperties> families;
    vkGetPhysicalDeviceQueueFamilyProperties(physical_, &count, nullptr);
    families.resize(count);
    vkGetPhysicalDeviceQueueFamilyProperties(physical_, &count, families.data());
    uint32_t family = 0;
    while (family < count && !(families[family].queueFlags & VK_QUEUE_GRAPHICS_BIT)) ++family;
    if (family == count) fail("no graphics queue");

    const float priority = 1;
    VkDeviceQueueCreateInfo queue_info{.sType = VK_STRUCTURE_TYPE_DEVICE_QUEUE_CREATE_INFO,
                                       .queueFamilyIndex = family,
                                       .queueCount = 1,
                                       .pQueuePriorities = &priority};
    // An index that is the same for the whole draw, as a push constant is, works without this feature on drivers
    // that do not offer it; it is asked for where it is offered.
    VkPhysicalDeviceFeatures offered;
    vkGetPhysicalDeviceFeatures(physical_, &offered);
    VkPhysicalDeviceFeatures features{.shaderSampledImageArrayDynamicIndexing =
                                          offered.shaderSampledImageArrayDynamicIndexing};
    VkDeviceCreateInfo device_info{.sType = VK_STRUCTURE_TYPE_DEVICE_CREATE_INFO,
                                   .queueCreateInfoCount = 1,
                                   .pQueueCreateInfos = &queue_info,
                                   .pEnabledFeatures = &features};
    CHECK(vkCreateDevice(physical_, &device_info, nullptr, &device_));
    vkGetDeviceQueue(device_, family, 0, &queue_);
    VkCommandPoolCreateInfo pool_info{.sType = VK_STRUCTURE_TYPE_COMMAND_POOL_CREATE_INFO, .queueFamilyIndex = family};
    CHECK(vkCreateCommandPool(device_, &pool_info, nullptr, &command_pool_));

    make_target();
    make_noise(texels);
    make_descriptors();
    make_pipelines();
    for (Variant variant : {kFixed, kIndexed}) record(variant);
  }

  ~VulkanSide() {
    vkDeviceWaitIdle(device_);
    for (VkPipeline pipeline : pipelines_) vkDestroyPipeline(device_, pipeline, nullptr);
    for (VkPipelineLayout layout : pipeline_layouts_) vkDestroyPipelineLayout(device_, layout, nullptr);
    for (VkDescriptorSetLayout layout : set_layouts_) vkDestroyDescriptorSetLayout(device_, layout, nullptr);
    vkDestroyDescriptorPool(device_, descriptor_pool_, nullptr);
    vkDestroySampler(device_, sampler_, nullptr);
    for (VkImageView view : noise_views_) vkDestroyImageView(device_, view, nullptr);
    for (VkImage image : noise_) vkDestroyImage(device_, image, nullptr);
    vkDestroyFramebuffer(device_, framebuffer_, nullptr);
    vkDestroyRenderPass(device_, render_pass_, nullptr);
    vkDestroyImageView(device_, target_view_, nullptr);
    vkDestroyImage(device_, target_, nullptr);
    for (VkDeviceMemory memory : memories_) vkFreeMemory(device_, memory, nullptr);
    vkDestroyCommandPool(device_, command_pool_, nullptr);
    vkDestroyDevice(device_, nullptr);
    vkDestroyInstance(instance_, nullptr);
  }

  void frame(Variant variant) {
    VkSubmitInfo submit{
        .sType = VK_STRUCTURE_TYPE_SUBMIT_INFO, .commandBufferCount = 1, .pCommandBuffers = &frames_[variant]};
    CHECK(vkQueueSubmit(queue_, 1, &submit, VK_NULL_HANDLE));
    CHECK(vkQueueWaitIdle(queue_));
  }

 private:
  VkDeviceMemory allocate(const VkMemoryRequirements& needs, VkMemoryPropertyFlags properties) {
    VkPhysicalDeviceMemoryProperties memory;
    vkGetPhysicalDeviceMemoryProperties(physical_, &memory);
    for (uint32_t type = 0; type < memory.memoryTypeCount; ++type) {
      if ((needs.memoryTypeBits & (1u << type)) &&
          (memory.memoryTypes[type].propertyFlags & properties) == properties) {
        VkMemoryAllocateInfo info{
            .sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO, .allocationSize = needs.size, .memoryTypeIndex = type};
        VkDeviceMemory allocated;
        CHECK(vkAllocateMemory(device_, &info, nullptr, &allocated));
        memories_.push_back(allocated);
        return allocated;
      }
    }
    fail("no suitable memory type");
  }

  VkImage make_image(uint32_t width, uint32_t height, VkImageUsageFlags usage, VkImageView* view) {
    VkImageCreateInfo info{.sType = VK_STRUCTURE_TYPE_IMAGE_CREATE_INFO,
                           .imageType = VK_IMAGE_TYPE_2D,
                           .format = VK_FORMAT_R8G8B8A8_UNORM,
                           .extent = {width, height, 1},
                           .mipLevels = 1,
                           .arrayLayers = 1,
                           .samples = VK_SAMPLE_COUNT_1_BIT,
                           .tiling = VK_IMAGE_TILING_OPTIMAL,
                           .usage = usage};
    VkImage image;
    CHECK(vkCreateImage(device_, &info, nullptr, &image));
    VkMemoryRequirements needs;
    vkGetImageMemoryRequirements(device_, image, &needs);
    CHECK(vkBindImageMemory(device_, image, allocate(needs, VK_MEMORY_PROPERTY_DEVICE_LOCAL_BIT), 0));
    VkImageViewCreateInfo view_info{.sType = VK_STRUCTURE_TYPE_IMAGE_VIEW_CREATE_INFO,
                                    .image = image,
                                    .viewType = VK_IMAGE_VIEW_TYPE_2D,
                                    .format = info.format,
                                    .subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1}};
    CHECK(vkCreateImageView(device_, &view_info, nullptr, view));
    return image;
  }

  VkCommandBuffer new_commands() {
    VkCommandBufferAllocateInfo info{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_ALLOCATE_INFO,
                                     .commandPool = command_pool_,
                                     .level = VK_COMMAND_BUFFER_LEVEL_PRIMARY,
                                     .commandBufferCount = 1};
    VkCommandBuffer commands;
    CHECK(vkAllocateCommandBuffers(device_, &info, &commands));
    VkCommandBufferBeginInfo begin{.sType = VK_STRUCTURE_TYPE_COMMAND_BUFFER_BEGIN_INFO};
    CHECK(vkBeginCommandBuffer(commands, &begin));
    return commands;
  }

  void make_target() {
    target_ = make_image(kWidth, kHeight, VK_IMAGE_USAGE_COLOR_ATTACHMENT_BIT, &target_view_);
    VkAttachmentDescription attachment{.format = VK_FORMAT_R8G8B8A8_UNORM,
                                       .samples = VK_SAMPLE_COUNT_1_BIT,
                                       .loadOp = VK_ATTACHMENT_LOAD_OP_CLEAR,
                                       .storeOp = VK_ATTACHMENT_STORE_OP_STORE,
                                       .stencilLoadOp = VK_ATTACHMENT_LOAD_OP_DONT_CARE,
                                       .stencilStoreOp = VK_ATTACHMENT_STORE_OP_DONT_CARE,
                                       .initialLayout = VK_IMAGE_LAYOUT_UNDEFINED,
                                       .finalLayout = VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    VkAttachmentReference reference{0, VK_IMAGE_LAYOUT_COLOR_ATTACHMENT_OPTIMAL};
    VkSubpassDescription subpass{.pipelineBindPoint = VK_PIPELINE_BIND_POINT_GRAPHICS,
                                 .colorAttachmentCount = 1,
                                 .pColorAttachments = &reference};
    VkRenderPassCreateInfo pass_info{.sType = VK_STRUCTURE_TYPE_RENDER_PASS_CREATE_INFO,
                                     .attachmentCount = 1,
                                     .pAttachments = &attachment,
                                     .subpassCount = 1,
                                     .pSubpasses = &subpass};
    CHECK(vkCreateRenderPass(device_, &pass_info, nullptr, &render_pass_));
    VkFramebufferCreateInfo framebuffer_info{.sType = VK_STRUCTURE_TYPE_FRAMEBUFFER_CREATE_INFO,
                                             .renderPass = render_pass_,
                                             .attachmentCount = 1,
                                             .pAttachments = &target_view_,
                                             .width = kWidth,
                                             .height = kHeight,
                                             .layers = 1};
    CHECK(vkCreateFramebuffer(device_, &framebuffer_info, nullptr, &framebuffer_));
  }

  void make_noise(const std::vector<uint8_t>& texels) {
    VkBufferCreateInfo buffer_info{.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO,
                                   .size = texels.size(),
                                   .usage = VK_BUFFER_USAGE_TRANSFER_SRC_BIT};
    VkBuffer staging;
    CHECK(vkCreateBuffer(device_, &buffer_info, nullptr, &staging));
    VkMemoryRequirements needs;
    vkGetBufferMemoryRequirements(device_, staging, &needs);
    const VkDeviceMemory memory =
        allocate(needs, VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    CHECK(vkBindBufferMemory(device_, staging, memory, 0));
    void* mapped;
    CHECK(vkMapMemory(device_, memory, 0, texels.size(), 0, &mapped));
    std::copy(texels.begin(), texels.end(), static_cast<uint8_t*>(mapped));
    vkUnmapMemory(device_, memory);

    const VkCommandBuffer commands = new_commands();
    for (uint32_t i = 0; i < kTextures; ++i) {
      VkImageView view;
      const VkImage image =
          make_image(kTextureSize, kTextureSize, VK_IMAGE_USAGE_SAMPLED_BIT | VK_IMAGE_USAGE_TRANSFER_DST_BIT, &view);
      noise_.push_back(image);
      noise_views_.push_back(view);
      VkImageMemoryBarrier barrier{.sType = VK_STRUCTURE_TYPE_IMAGE_MEMORY_BARRIER,
                                   .dstAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT,
                                   .oldLayout = VK_IMAGE_LAYOUT_UNDEFINED,
                                   .newLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL,
                                   .srcQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                   .dstQueueFamilyIndex = VK_QUEUE_FAMILY_IGNORED,
                                   .image = image,
                                   .subresourceRange = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 1, 0, 1}};
      vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TOP_OF_PIPE_BIT, VK_PIPELINE_STAGE_TRANSFER_BIT, 0, 0, nullptr,
                           0, nullptr, 1, &barrier);
      VkBufferImageCopy region{.bufferOffset = VkDeviceSize{i} * kTextureSize * kTextureSize * 4,
                               .imageSubresource = {VK_IMAGE_ASPECT_COLOR_BIT, 0, 0, 1},
                               .imageExtent = {kTextureSize, kTextureSize, 1}};
      vkCmdCopyBufferToImage(commands, staging, image, VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL, 1, &region);
      barrier.srcAccessMask = VK_ACCESS_TRANSFER_WRITE_BIT;
      barrier.dstAccessMask = VK_ACCESS_SHADER_READ_BIT;
      barrier.oldLayout = VK_IMAGE_LAYOUT_TRANSFER_DST_OPTIMAL;
      barrier.newLayout = VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL;
      vkCmdPipelineBarrier(commands, VK_PIPELINE_STAGE_TRANSFER_BIT, VK_PIPELINE_STAGE_FRAGMENT_SHADER_BIT, 0, 0,
                           nullptr, 0, nullptr, 1, &barrier);
    }
    CHECK(vkEndCommandBuffer(commands));
    VkSubmitInfo submit{.sType = VK_STRUCTURE_TYPE_SUBMIT_INFO, .commandBufferCount = 1, .pCommandBuffers = &commands};
    CHECK(vkQueueSubmit(queue_, 1, &submit, VK_NULL_HANDLE));
    CHECK(vkQueueWaitIdle(queue_));
    vkFreeCommandBuffers(device_, command_pool_, 1, &commands);
    vkDestroyBuffer(device_, staging, nullptr);
  }

  void make_descriptors() {
    VkSamplerCreateInfo sampler_info{.sType = VK_STRUCTURE_TYPE_SAMPLER_CREATE_INFO,
                                     .magFilter = VK_FILTER_LINEAR,
                                     .minFilter = VK_FILTER_LINEAR,
                                     .addressModeU = VK_SAMPLER_ADDRESS_MODE_REPEAT,
                                     .addressModeV = VK_SAMPLER_ADDRESS_MODE_REPEAT,
                                     .addressModeW = VK_SAMPLER_ADDRESS_MODE_REPEAT};
    CHECK(vkCreateSampler(device_, &sampler_info, nullptr, &sampler_));
    VkDescriptorPoolSize size{VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 2 + kTextures};
    VkDescriptorPoolCreateInfo pool_info{
        .sType = VK_STRUCTURE_TYPE_DESCRIPTOR_POOL_CREATE_INFO, .maxSets = 2, .poolSizeCount = 1, .pPoolSizes = &size};
    CHECK(vkCreateDescriptorPool(device_, &pool_info, nullptr, &descriptor_pool_));

    std::vector<VkDescriptorImageInfo> images;
    for (VkImageView view : noise_views_) images.push_back({sampler_, view, VK_IMAGE_LAYOUT_SHADER_READ_ONLY_OPTIMAL});
    // Fixed: the first two textures at bindings 0 and 1. Indexed: all of them in one array at binding 0.
    const std::vector<VkDescriptorSetLayoutBinding> layouts[2] = {
        {{0, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, VK_SHADER_STAGE_FRAGMENT_BIT, nullptr},
         {1, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, 1, VK_SHADER_STAGE_FRAGMENT_BIT, nullptr}},
        {{0, VK_DESCRIPTOR_TYPE_COMBINED_IMAGE_SAMPLER, kTextures, VK_SHADER_STAGE_FRAGMENT_BIT, nullptr}}};
    for (Variant variant : {kFixed, kIndexed}) {
      const auto& bindings = layouts[variant];
      VkDescriptorSetLayoutCreateInfo layout_info{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_LAYOUT_CREATE_INFO,
                                                  .bindingCount = static_cast<uint32_t>(bindings.size()),
                                                  .pBindings = bindings.data()};
      CHECK(vkCreateDescriptorSetLayout(device_, &layout_info, nullptr, &set_layouts_[variant]));
      VkDescriptorSetAllocateInfo set_info{.sType = VK_STRUCTURE_TYPE_DESCRIPTOR_SET_ALLOCATE_INFO,
                                           .descriptorPool = descriptor_pool_,
                                           .descriptorSetCount = 1,
                                           .pSetLayouts = &set_layouts_[variant]};
      CHECK(vkAllocateDescriptorSets(device_, &set_info, &sets_[variant]));
      std::vector<VkWriteDescriptorSet> writes;
      for (const VkDescriptorSetLayoutBinding& binding : bindings) {
        writes.push_back({.sType = VK_STRUCTURE_TYPE_WRITE_DESCRIPTOR_SET,
                          .dstSet = sets_[variant],
                          .dstBinding = binding.binding,
                          .descriptorCount = binding.descriptorCount,
                          .descriptorType = binding.descriptorType,
                          .pImageInfo = &images[binding.binding]});
      }
      vkUpdateDescriptorSets(device_, static_cast<uint32_t>(writes.size()), writes.data(), 0, nullptr);
    }
  }

  VkShaderModule load_module(const char* name) {
    const std::string code = read_file(std::string(SPIRV_DIR) + "/" + name);
    VkShaderModuleCreateInfo info{.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO,
                                  .codeSize = code.size(),
                                  .pCode = reinterpret_cast<const uint32_t*>(code.data())};
    VkShaderModule module;
    CHECK(vkCreateShaderModule(device_, &info, nullptr, &module));
    return module;
  }

  void make_pipelines() {
    const VkShaderModule vertex = load_module("sampler_arrays.vert.spv");
    const VkShaderModule fragments[2] = {load_module("sampler_arrays.frag.spv"),
                                         load_module("sampler_arrays_indexed.frag.spv")};
    const VkPipelineVertexInputStateCreateInfo input{.sType =
                                                         VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO};
    const VkPipelineInputAssemblyStateCreateInfo assembly{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO,
        .topology = VK_PRIMITIVE_TOPOLOGY_TRIANGLE_STRIP};
    const VkViewport viewport{0, 0, kWidth, kHeight, 0, 1};
    const VkRect2D scissor{{0, 0}, {kWidth, kHeight}};
    const VkPipelineViewportStateCreateInfo viewports{.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO,
                                                      .viewportCount = 1,
                                                      .pViewports = &viewport,
                                                      .scissorCount = 1,
                                                      .pScissors = &scissor};
    const VkPipelineRasterizationStateCreateInfo raster{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO,
        .polygonMode = VK_POLYGON_MODE_FILL,
        .cullMode = VK_CULL_MODE_NONE,
        .lineWidth = 1};
    const VkPipelineMultisampleStateCreateInfo multisample{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO,
        .rasterizationSamples = VK_SAMPLE_COUNT_1_BIT};
    const VkPipelineColorBlendAttachmentState blend{.blendEnable = VK_TRUE,
                                                    .srcColorBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA,
                                                    .dstColorBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA,
                                                    .colorBlendOp = VK_BLEND_OP_ADD,
                                                    .srcAlphaBlendFactor = VK_BLEND_FACTOR_SRC_ALPHA,
                                                    .dstAlphaBlendFactor = VK_BLEND_FACTOR_ONE_MINUS_SRC_ALPHA,
                                                    .alphaBlendOp = VK_BLEND_OP_ADD,
                                                    .colorWriteMask = 0xf};
    const VkPipelineColorBlendStateCreateInfo blending{
        .sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO,
        .attachmentCount = 1,
        .pAttachments = &blend};
    const VkPushConstantRange constants{VK_SHADER_STAGE_FRAGMENT_BIT, 0, sizeof(PushConstants)};
    for (Variant variant : {kFixed, kIndexed}) {
      VkPipelineLayoutCreateInfo layout_info{.sType = VK_STRUCTURE_TYPE_PIPELINE_LAYOUT_CREATE_INFO,
                                             .setLayoutCount = 1,
                                             .pSetLayouts = &set_layouts_[variant],
                                             .pushConstantRangeCount = 1,
                                             .pPushConstantRanges = &constants};
      CHECK(vkCreatePipelineLayout(device_, &layout_info, nullptr, &pipeline_layouts_[variant]));
      const VkPipelineShaderStageCreateInfo stages[] = {{.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
                                                         .stage = VK_SHADER_STAGE_VERTEX_BIT,
                                                         .module = vertex,
                                                         .pName = "main"},
                                                        {.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO,
                                                         .stage = VK_SHADER_STAGE_FRAGMENT_BIT,
                                                         .module = fragments[variant],
                                                         .pName = "main"}};
      VkGraphicsPipelineCreateInfo info{.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO,
                                        .stageCount = 2,
                                        .pStages = stages,
                                        .pVertexInputState = &input,
                                        .pInputAssemblyState = &assembly,
                                        .pViewportState = &viewports,
                                        .pRasterizationState = &raster,
                                        .pMultisampleState = &multisample,
                                        .pColorBlendState = &blending,
                                        .layout = pipeline_layouts_[variant],
                                        .renderPass = render_pass_};
      CHECK(vkCreateGraphicsPipelines(device_, VK_NULL_HANDLE, 1, &info, nullptr, &pipelines_[variant]));
    }
    vkDestroyShaderModule(device_, vertex, nullptr);
    for (VkShaderModule module : fragments) vkDestroyShaderModule(device_, module, nullptr);
  }

  // Each variant's frame is recorded once and submitted again for every frame.
  void record(Variant variant) {
    const VkCommandBuffer commands = new_commands();
    const VkClearValue clear{.color = {{0, 0, 0, 1}}};
    VkRenderPassBeginInfo begin{.sType = VK_STRUCTURE_TYPE_RENDER_PASS_BEGIN_INFO,
                                .renderPass = render_pass_,
                                .framebuffer = framebuffer_,
                                .renderArea = {{0, 0}, {kWidth, kHeight}},
                                .clearValueCount = 1,
                                .pClearValues = &clear};
    vkCmdBeginRenderPass(commands, &begin, VK_SUBPASS_CONTENTS_INLINE);
    vkCmdBindPipeline(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipelines_[variant]);
    vkCmdBindDescriptorSets(commands, VK_PIPELINE_BIND_POINT_GRAPHICS, pipeline_layouts_[variant], 0, 1,
                            &sets_[variant], 0, nullptr);
    for (int layer = 0; layer < kLayers; ++layer) {
      // Every shell of the indexed variant reads a pair of its own, so the index changes from draw to draw.
      const PushConstants constants{static_cast<float>(layer), static_cast<uint32_t>(layer % (kTextures / 2)) * 2};
      vkCmdPushConstants(commands, pipeline_layouts_[variant], VK_SHADER_STAGE_FRAGMENT_BIT, 0, sizeof constants,
                         &constants);
      vkCmdDraw(commands, 4, 1, 0, 0);
    }
    vkCmdEndRenderPass(commands);
    CHECK(vkEndCommandBuffer(commands));
    frames_[variant] = commands;
  }

  VkInstance instance_ = VK_NULL_HANDLE;
  VkPhysicalDevice physical_ = VK_NULL_HANDLE;
  VkDevice device_ = VK_NULL_HANDLE;
  VkQueue queue_ = VK_NULL_HANDLE;
  VkCommandPool command_pool_ = VK_NULL_HANDLE;
  std::vector<VkDeviceMemory> memories_;
  VkImage target_ = VK_NULL_HANDLE;
  VkImageView target_view_ = VK_NULL_HANDLE;
  VkRenderPass render_pass_ = VK_NULL_HANDLE;
  VkFramebuffer framebuffer_ = VK_NULL_HANDLE;
  std::vector<VkImage> noise_;
  std::vector<VkImageView> noise_views_;
  VkSampler sampler_ = VK_NULL_HANDLE;
  VkDescriptorPool descriptor_pool_ = VK_NULL_HANDLE;
  VkDescriptorSetLayout set_layouts_[2] = {};
  VkDescriptorSet sets_[2] = {};
  VkPipelineLayout pipeline_layouts_[2] = {};
  VkPipeline pipelines_[2] = {};
  VkCommandBuffer frames_[2] = {};
};

/// Seconds for one run of frames.
double time_run(const std::function<void()>& frame) {
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < kFramesPerRun; ++i) frame();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main() {
  const std::vector<uint8_t> texels = noise_texels();
  OpenGlSide opengl(texels);
  VulkanSide vulkan(texels);
  const std::function<void()> sides[] = {[&] { opengl.frame(); }, [&] { vulkan.frame(VulkanSide::kFixed); },
                                         [&] { vulkan.frame(VulkanSide::kIndexed); }};
  for (const auto& frame : sides) frame();  // The drivers compile their shaders on first use.

  std::vector<double> seconds[3];
  for (int run = 0; run < kRuns; ++run) {
    for (int side = 0; side < 3; ++side) seconds[side].push_back(time_run(sides[side]));
  }
  double medians[3];
  for (int side = 0; side < 3; ++side) medians[side] = median(seconds[side]);
  std::printf("%8.2f ms a frame  OpenGL, two fixed texture units\n", 1000 * medians[0] / kFramesPerRun);
  std::printf("%8.2f ms a frame  Vulkan, two fixed bindings\n", 1000 * medians[1] / kFramesPerRun);
  std::printf("%8.2f ms a frame  Vulkan, an array of %u indexed by a push constant\n",
              1000 * medians[2] / kFramesPerRun, kTextures);
  std::printf("%8.3f  Vulkan with two fixed bindings over OpenGL: the drivers' own difference\n",
              medians[1] / medians[0]);
  std::printf("%8.3f  Vulkan with a sampler array indexed at run time over OpenGL: the drivers' own difference\n",
              medians[2] / medians[0]);
  return 0;
}
