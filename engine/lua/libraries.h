#pragma once

#include <cstddef>

struct lua_State;

namespace tve {

class ScriptLibrary;

/// Makes every script library a global table of the state. May raise a Lua error (see ScriptLibrary::register_in).
void register_script_libraries(lua_State* L, const char* prefix);

/// Logs the functions of the documented libraries, with a line "<br>" between two libraries. `kind` and the result
/// are those of the last library's ScriptLibrary::dump_functions.
std::size_t dump_script_libraries(const char* prefix, int kind);

// Each is defined beside its entries, under graphics/, ui/ or devices/.
extern const ScriptLibrary LuaLibTveAV, LuaLibTveApp, LuaLibTveArtifactScanner, LuaLibTveAudio, LuaLibTveBox2D,
    LuaLibTveBullet3, LuaLibTveCUDA, LuaLibTveCamera, LuaLibTveDemoLib, LuaLibTveDravikHalor, LuaLibTveFleX,
    LuaLibTveFont, LuaLibTveGpuBuffer, LuaLibTveGpuProgram, LuaLibTveGpumon, LuaLibTveImGui, LuaLibTveImageMagick,
    LuaLibTveInput, LuaLibTveLeapMotion, LuaLibTveLight, LuaLibTveLogitechLedSdk, LuaLibTveMaterial, LuaLibTveMesh,
    LuaLibTveModel, LuaLibTveNanoVG, LuaLibTveNode, LuaLibTveObject, LuaLibTveOpenCL, LuaLibTveOpenVR,
    LuaLibTveParticleSystem, LuaLibTvePhysX3, LuaLibTvePhysX4, LuaLibTvePhysX5, LuaLibTvePolyline, LuaLibTveRPi,
    LuaLibTveRenderTarget, LuaLibTveRenderer, LuaLibTveRivaTunerMonitoring, LuaLibTveSQLite3, LuaLibTveSkybox,
    LuaLibTveTexture, LuaLibTveUtils, LuaLibTveVertexBuffer, LuaLibTveVertexPool, LuaLibTveVk, LuaLibTveVsm,
    LuaLibTveWindow;

}  // namespace tve
