#include "engine/lua/libraries.h"

#include "core/runtime/log.h"
#include "engine/lua/library.h"

namespace tve {
namespace {

constexpr const ScriptLibrary* kRegistered[] = {&LuaLibTveUtils,
                                                &LuaLibTveWindow,
                                                &LuaLibTveNode,
                                                &LuaLibTveObject,
                                                &LuaLibTveCamera,
                                                &LuaLibTveGpuProgram,
                                                &LuaLibTveMesh,
                                                &LuaLibTveRenderer,
                                                &LuaLibTveTexture,
                                                &LuaLibTveInput,
                                                &LuaLibTveRenderTarget,
                                                &LuaLibTveVertexPool,
                                                &LuaLibTveModel,
                                                &LuaLibTveMaterial,
                                                &LuaLibTvePolyline,
                                                &LuaLibTveOpenCL,
                                                &LuaLibTveVsm,
                                                &LuaLibTveApp,
                                                &LuaLibTveSkybox,
                                                &LuaLibTveArtifactScanner,
                                                &LuaLibTveRivaTunerMonitoring,
                                                &LuaLibTvePhysX3,
                                                &LuaLibTveParticleSystem,
                                                &LuaLibTveGpumon,
                                                &LuaLibTveAudio,
                                                &LuaLibTveDemoLib,
                                                &LuaLibTveGpuBuffer,
                                                &LuaLibTveLeapMotion,
                                                &LuaLibTveRPi,
                                                &LuaLibTveAV,
                                                &LuaLibTveNanoVG,
                                                &LuaLibTveFont,
                                                &LuaLibTveLogitechLedSdk,
                                                &LuaLibTveOpenVR,
                                                &LuaLibTveLight,
                                                &LuaLibTveImGui,
                                                &LuaLibTveDravikHalor,
                                                &LuaLibTveImageMagick,
                                                &LuaLibTveSQLite3,
                                                &LuaLibTveBullet3,
                                                &LuaLibTveVertexBuffer,
                                                &LuaLibTvePhysX4,
                                                &LuaLibTvePhysX5,
                                                &LuaLibTveCUDA,
                                                &LuaLibTveFleX,
                                                &LuaLibTveVk,
                                                &LuaLibTveBox2D};

// In the order of the manual's chapters.
constexpr const ScriptLibrary* kDumped[] = {&LuaLibTveDravikHalor,
                                            &LuaLibTveAudio,
                                            &LuaLibTveAV,
                                            &LuaLibTveBox2D,
                                            &LuaLibTveBullet3,
                                            &LuaLibTveCamera,
                                            &LuaLibTveCUDA,
                                            &LuaLibTveFont,
                                            &LuaLibTveFleX,
                                            &LuaLibTveVsm,
                                            &LuaLibTveGpuBuffer,
                                            &LuaLibTveGpuProgram,
                                            &LuaLibTveImageMagick,
                                            &LuaLibTveImGui,
                                            &LuaLibTveInput,
                                            &LuaLibTveLeapMotion,
                                            &LuaLibTveLight,
                                            &LuaLibTveLogitechLedSdk,
                                            &LuaLibTveMaterial,
                                            &LuaLibTveMesh,
                                            &LuaLibTveModel,
                                            &LuaLibTveNanoVG,
                                            &LuaLibTveNode,
                                            &LuaLibTveObject,
                                            &LuaLibTveOpenCL,
                                            &LuaLibTveOpenVR,
                                            &LuaLibTveParticleSystem,
                                            &LuaLibTvePhysX3,
                                            &LuaLibTvePhysX4,
                                            &LuaLibTvePhysX5,
                                            &LuaLibTvePolyline,
                                            &LuaLibTveRenderTarget,
                                            &LuaLibTveRenderer,
                                            &LuaLibTveRivaTunerMonitoring,
                                            &LuaLibTveRPi,
                                            &LuaLibTveSkybox,
                                            &LuaLibTveSQLite3,
                                            &LuaLibTveTexture,
                                            &LuaLibTveUtils,
                                            &LuaLibTveVertexBuffer,
                                            &LuaLibTveVk,
                                            &LuaLibTveVertexPool,
                                            &LuaLibTveWindow};

}  // namespace

void register_script_libraries(lua_State* L, const char* prefix) {
  luaL_checkversion(L);
  for (const ScriptLibrary* library : kRegistered) library->register_in(L, prefix);
}

std::size_t dump_script_libraries(const char* prefix, int kind) {
  std::size_t result = 0;
  for (const ScriptLibrary* library : kDumped) {
    if (library != kDumped[0]) tvc::simple_tracef("<br>");
    result = library->dump_functions(prefix, kind);
  }
  return result;
}

}  // namespace tve
