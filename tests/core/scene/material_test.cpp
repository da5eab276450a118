#include <gmock/gmock.h>

#include "core/assets/image_codecs.h"
#include "core/render/gpu_program_mgr.h"
#include "core/render/texture_mgr.h"
#include "core/scene/material_mgr.h"
#include "core/scene/object.h"
#include "tests/support/paths.h"
#include "tests/support/recording_renderer.h"

namespace tvc {
namespace {

using ::testing::ElementsAre;

class DescriptorRenderer : public test::RecordingRenderer {
 public:
  struct Entry {
    TextureData* texture;
    size_t binding;
    bool operator==(const Entry&) const = default;
  };

  DescriptorRenderer() : RecordingRenderer(API3D_VULKAN) {}
  int descriptorset_add_resource_texture(int, TextureData* texture, TextureSampler*, size_t binding, int) override {
    entries.push_back({texture, binding});
    return static_cast<int>(entries.size()) - 1;
  }
  int descriptorset_update_resource_texture(int, size_t entry, TextureData* texture, TextureSampler*, size_t binding,
                                            int) override {
    entries.at(entry) = {texture, binding};
    return 1;
  }
  int descriptorset_bind(int set) override { return bound = set; }

  std::vector<Entry> entries;
  int bound = 0;
};

TEST(Material, WhatIsInUseOutlivesItsManagersRelease) {
  test::RecordingRenderer renderer;
  Material* material = MaterialMgr::get()->create_material("stone");
  Texture* texture = TextureMgr::get()->create_texture_2d(1, 1, PIXEL_FORMAT_RGB_U8, true);
  GpuProgram* program = GpuProgramMgr::get()->create_gpu_program(nullptr);
  material->add_texture(texture);
  material->add_texture(texture);
  material->set_gpu_program(program);
  Ref<Object> object = make_ref<Object>();
  object->add_material(material);
  object->add_material(material);
  EXPECT_EQ(object->get_num_materials(), 1u);
  EXPECT_TRUE(material->remove_texture(texture->getid()));

  const auto release_unused = [&] {
    MaterialMgr::get()->release_all_resources(&renderer);
    TextureMgr::get()->release_all_resources(&renderer);
    GpuProgramMgr::get()->release_all_resources(&renderer);
    return MaterialMgr::get()->get_num_resources() + TextureMgr::get()->get_num_resources() +
           GpuProgramMgr::get()->get_num_resources();
  };
  EXPECT_EQ(release_unused(), 3u);
  EXPECT_EQ(MaterialMgr::get()->get_material("stone"), object->get_material_by_name("stone"));
  material->bind(&renderer);
  EXPECT_EQ(renderer.gpu_program_get_active_program(), program->get_data_ptr());
  EXPECT_EQ(material->get_num_textures(), 1u);
  EXPECT_GT(renderer.count("texture_bind"), 0);

  object.reset(&renderer);
  EXPECT_EQ(release_unused(), 0u);
}

// Materials that name one file share its texture among the renderers that share GPU objects: OpenGL windows share
// theirs, and a Vulkan renderer has its own. Each material's texture is one that its renderer uploaded.
TEST(Material, MaterialsShareATextureOnlyWithinTheGpuObjectsOfTheirRenderer) {
  test::RecordingRenderer opengl, other_opengl, vulkan(API3D_VULKAN), other_vulkan(API3D_VULKAN);
  const test::TempDir folder;
  folder.write("pic.tga", std::string("\0\0\2\0\0\0\0\0\0\0\0\0\1\0\1\0\x18\0\1\2\3", 21));
  const TextureSource source{.directory = folder.path(), .format = PIXEL_FORMAT_RGB_U8};
  auto* codec = new ImageCodecStb;
  TextureMgr::get()->register_image_codec_plugin(codec);
  // The texture of a new material of `renderer`, uploaded by `uploader`.
  const auto texture_for = [&](test::RecordingRenderer& renderer,
                               const test::RecordingRenderer& uploader) -> const TextureData* {
    Material* material = MaterialMgr::get()->create_material(nullptr);
    material->async_loading_add_texture_filename("pic.tga");
    EXPECT_TRUE(material->async_loading_process_next_texture(&renderer, source));
    Texture* texture = material->get_texture_by_index(0);
    EXPECT_TRUE(texture && texture->get_renderer_id() == uploader.getid());
    return texture ? texture->get_data_ptr() : nullptr;
  };
  const TextureData* const shared = texture_for(opengl, opengl);
  EXPECT_EQ(texture_for(other_opengl, opengl), shared);
  const TextureData* const own = texture_for(vulkan, vulkan);
  EXPECT_NE(own, shared);
  EXPECT_EQ(texture_for(vulkan, vulkan), own);
  EXPECT_NE(texture_for(other_vulkan, other_vulkan), own);
  for (test::RecordingRenderer* renderer : {&opengl, &vulkan, &other_vulkan}) {
    EXPECT_EQ(renderer->count("texture_load"), 1);
  }
  MaterialMgr::get()->release_all_resources(&opengl);
  TextureMgr::get()->release_all_resources(&opengl);
  TextureMgr::get()->unregister_image_codec_plugin(codec);
}

TEST(Material, AnObjectHoldsEachOfManyMaterialsOnceInTheOrderOfTheirAdding) {
  std::vector<Ref<Material>> materials;
  for (int i = 0; i < 40; ++i) materials.push_back(make_ref<Material>());
  const Ref<Object> object = make_ref<Object>();
  for (const int round : {0, 1}) {
    for (const Ref<Material>& material : materials) EXPECT_EQ(object->add_material(material.get()), 1) << round;
  }
  ASSERT_EQ(object->get_num_materials(), 40u);
  for (std::size_t i = 0; i < 40; i += 2) object->remove_material(materials[i].get());
  object->add_material(materials[0].get());
  ASSERT_EQ(object->get_num_materials(), 21u);
  EXPECT_EQ(object->get_material_by_index(0), materials[1].get());
  EXPECT_EQ(object->get_material_by_index(20), materials[0].get());
  EXPECT_EQ(object->get_material(materials[2]->getid()), nullptr);
  EXPECT_EQ(object->get_material(materials[39]->getid()), materials[39].get());
  object->remove_all_materials(nullptr);
  EXPECT_EQ(object->get_material(materials[39]->getid()), nullptr);
  object->add_material(materials[39].get());
  EXPECT_EQ(object->get_num_materials(), 1u);
}

TEST(Material, ACopyPutsItsOwnTexturesIntoTheSameDescriptorSet) {
  DescriptorRenderer renderer;
  Material first, second;
  for (Material* material : {&first, &first, &second, &second}) material->add_texture(new Texture);
  const auto entry = [](Material& material, size_t index, size_t binding) {
    return DescriptorRenderer::Entry{material.get_texture_by_index(index)->get_data_ptr(), binding};
  };

  EXPECT_EQ(first.vk_descriptor_set_add_all_textures(&renderer, 7, 3, 0, 0), 2);
  EXPECT_EQ(first.vk_descriptor_set_add_all_textures(&renderer, 8, 0, 0, 0), 7);
  first.vk_descriptor_set_copy_to(&second);
  second.vk_descriptor_set_update_all_textures(&renderer);
  second.bind(&renderer);
  EXPECT_THAT(renderer.entries, ElementsAre(entry(second, 0, 3), entry(second, 1, 4)));
  EXPECT_EQ(renderer.bound, 7);

  size_t index = Material::kNoResourceIndex;
  EXPECT_FALSE(first.vk_descriptor_set_add_texture(&renderer, 7, 2, 9, 0, 0, &index));
  EXPECT_TRUE(first.vk_descriptor_set_add_texture(&renderer, 7, 0, 9, 0, 0, &index));
  EXPECT_EQ(index, 2u);
}

}  // namespace
}  // namespace tvc
