// Host functions are free functions of the engine library, which other programs find by name in its table of
// dynamic symbols.

#include <cxxabi.h>
#include <dlfcn.h>
#include <elf.h>
#include <gmock/gmock.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/runtime/dynamic_library.h"
#include "core/runtime/handle.h"
#include "engine/host_api/gpu_identity.h"
#include "engine/host_api/physx_names.h"
#include "tests/support/engine/test_engine.h"
#include "tests/support/paths.h"

// A few host functions as a program declares them from their documentation. Where the engine's own declarations
// differ, the names are overloaded, and the test does not build.
int tve_physx3_create_scene(int*, tve::physx3_scene_config*);
int tve_physx5_create_scene(int*, tve::physx5_scene_config*);
int tve_physx3_gpu_get_num_multiprocessors(unsigned long*);
int tve_physx4_joint_create(int, int*, int, int, float*, float*, int, float*, float*);
int tve_physx3_cloth_create_from_mesh(int, int, int, int*, int, float*, float*, float*);
int tve_physx3_cloth_update_mesh_vertex_data(int, int, int, int, int);
int tve_physx3_cloth_set_gpu_state(int, int);
int tve_physx3_particle_system_create_fluid(int, int*, unsigned long, float, float, float, int, int, float, float,
                                            float, float);
int tve_physx5_grb_set_actor_id(int, unsigned long, int, int);
int tve_physx5_particle_system_set_particle_flag(int, const char*, bool);

namespace {

/// `count` records of a file from `offset` on; none when the file is shorter.
template <typename T>
std::vector<T> read_at(std::ifstream& in, size_t offset, size_t count) {
  std::vector<T> records(count);
  in.seekg(static_cast<std::streamoff>(offset));
  in.read(reinterpret_cast<char*>(records.data()), static_cast<std::streamsize>(count * sizeof(T)));
  if (!in) records.clear();
  return records;
}

/// The functions that a 64-bit shared library exports: each one's name without its parameters (its whole name when
/// it is not mangled), mapped to its symbol.
std::multimap<std::string, std::string> exported_functions(const std::string& path) {
  std::multimap<std::string, std::string> functions;
  std::ifstream in(path, std::ios::binary);
  const auto header = read_at<Elf64_Ehdr>(in, 0, 1);
  if (header.empty() || std::memcmp(header[0].e_ident, ELFMAG, SELFMAG) != 0 ||
      header[0].e_ident[EI_CLASS] != ELFCLASS64) {
    return functions;
  }
  const auto sections = read_at<Elf64_Shdr>(in, header[0].e_shoff, header[0].e_shnum);
  for (const Elf64_Shdr& section : sections) {
    if (section.sh_type != SHT_DYNSYM || section.sh_link >= sections.size()) continue;
    const Elf64_Shdr& strings = sections[section.sh_link];
    const auto names = read_at<char>(in, strings.sh_offset, strings.sh_size);
    for (const Elf64_Sym& symbol : read_at<Elf64_Sym>(in, section.sh_offset, section.sh_size / sizeof(Elf64_Sym))) {
      if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_shndx == SHN_UNDEF) continue;
      if (symbol.st_name >= names.size()) continue;
      const std::string name = names.data() + symbol.st_name;
      int status = 0;
      const std::unique_ptr<char, tvc::ReleaseWith<std::free>> readable(
          abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status));
      const std::string plain = status == 0 ? readable.get() : name;
      functions.emplace(plain.substr(0, plain.find('(')), name);
    }
  }
  return functions;
}

TEST(Exports, EveryPhysXHostFunctionIsFoundByName) {
  Dl_info engine_library{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&tve_vsm_get_num_gpus), &engine_library), 0);
  const tvc::DynamicLibrary library(engine_library.dli_fname);
  ASSERT_TRUE(library) << library.error();
  const auto exported = exported_functions(engine_library.dli_fname);
  ASSERT_GT(exported.count("tve_vsm_get_num_gpus"), 0u) << "the table of " << engine_library.dli_fname;

  std::ifstream list(test::source_path("tests/engine/utilities/physx_host_functions.txt"));
  int count = 0;
  for (std::string name; list >> name; ++count) {
    const auto [first, end] = exported.equal_range(name);
    ASSERT_EQ(std::distance(first, end), 1) << name;
    EXPECT_NE(library.symbol(first->second.c_str()), nullptr) << name;
  }
  EXPECT_EQ(count, 377);
}

TEST(Exports, PhysXHostFunctionsHaveTheDocumentedParameterTypes) {
  const std::pair<const char*, void*> functions[] = {
      {"tve_physx3_create_scene", reinterpret_cast<void*>(&tve_physx3_create_scene)},
      {"tve_physx5_create_scene", reinterpret_cast<void*>(&tve_physx5_create_scene)},
      {"tve_physx3_gpu_get_num_multiprocessors", reinterpret_cast<void*>(&tve_physx3_gpu_get_num_multiprocessors)},
      {"tve_physx4_joint_create", reinterpret_cast<void*>(&tve_physx4_joint_create)},
      {"tve_physx3_cloth_create_from_mesh", reinterpret_cast<void*>(&tve_physx3_cloth_create_from_mesh)},
      {"tve_physx3_cloth_update_mesh_vertex_data", reinterpret_cast<void*>(&tve_physx3_cloth_update_mesh_vertex_data)},
      {"tve_physx3_cloth_set_gpu_state", reinterpret_cast<void*>(&tve_physx3_cloth_set_gpu_state)},
      {"tve_physx3_particle_system_create_fluid", reinterpret_cast<void*>(&tve_physx3_particle_system_create_fluid)},
      {"tve_physx5_grb_set_actor_id", reinterpret_cast<void*>(&tve_physx5_grb_set_actor_id)},
      {"tve_physx5_particle_system_set_particle_flag",
       reinterpret_cast<void*>(&tve_physx5_particle_system_set_particle_flag)},
  };
  Dl_info engine_library{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&tve_vsm_get_num_gpus), &engine_library), 0);
  const tvc::DynamicLibrary library(engine_library.dli_fname);
  for (const auto& [name, address] : functions) {
    Dl_info found{};
    ASSERT_NE(dladdr(address, &found), 0) << name;
    ASSERT_NE(found.dli_sname, nullptr) << name;
    EXPECT_STREQ(found.dli_fname, engine_library.dli_fname) << name;
    EXPECT_THAT(found.dli_sname, testing::HasSubstr(name));
    EXPECT_EQ(library.symbol(found.dli_sname), address) << found.dli_sname;
  }
}

// The arrays are shared by the three families, and the PhysX 3 form of `grb_set_actor_id` takes no object.
TEST(Exports, ThePhysXForwardersHandOnTheirArguments) {
  test::Engine engine;
  const int array = tve_physx3_grb_alloc_actors(2);
  ASSERT_GT(array, 0);
  EXPECT_EQ(tve_physx3_grb_set_actor_id(array, 0, 7), 1);
  EXPECT_EQ(tve_physx5_grb_set_actor_id(array, 1, 8, 0), 1);
  EXPECT_EQ(tve_physx4_grb_set_actor_id(array, 2, 9, 0), 0);
  EXPECT_EQ(tve_physx5_grb_set_actor_render_state(array, 1, 1), 1);
  const tve::sPhysX_GRB_Actor_Array* found = tve_physx4_grb_get_actors_array(array);
  ASSERT_NE(found, nullptr);
  ASSERT_EQ(found->actors.size(), 2u);
  EXPECT_EQ(found->actors[0].actor_id, 7);
  EXPECT_EQ(found->actors[1].actor_id, 8);
  EXPECT_EQ(found->actors[1].render_state, 1);
  EXPECT_EQ(tve_physx5_grb_free_actors(array), 1);
  EXPECT_EQ(tve_physx3_grb_get_actors_array(array), nullptr);
}

}  // namespace
