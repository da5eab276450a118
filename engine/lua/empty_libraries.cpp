// A library that no other file defines is an empty table: these definitions are weak.

#include "engine/lua/libraries.h"
#include "engine/lua/library.h"

namespace tve {

[[gnu::weak]] extern const ScriptLibrary LuaLibTveUtils = {"utils", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveWindow = {"window", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveNode = {"node", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveObject = {"object", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveCamera = {"camera", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveGpuProgram = {"gpu_program", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveMesh = {"mesh", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveRenderer = {"renderer", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveTexture = {"texture", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveInput = {"input", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveRenderTarget = {"render_target", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveVertexPool = {"vertex_pool", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveModel = {"model", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveMaterial = {"material", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTvePolyline = {"polyline", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveOpenCL = {"opencl", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveVsm = {"vsm", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveApp = {"app", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveSkybox = {"skybox", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveArtifactScanner = {"as", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveRivaTunerMonitoring = {"rivatuner", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTvePhysX3 = {"physx3", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveParticleSystem = {"ps", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveGpumon = {"gpumon", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveAudio = {"audio", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveDemoLib = {"dl", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveGpuBuffer = {"gpu_buffer", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveLeapMotion = {"leap", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveRPi = {"rpi", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveAV = {"av", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveNanoVG = {"nvg", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveFont = {"font", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveLogitechLedSdk = {"logiled", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveOpenVR = {"vr", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveLight = {"light", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveImGui = {"imgui", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveDravikHalor = {"dravik_halor", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveImageMagick = {"imagemagick", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveSQLite3 = {"sqlite3", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveBullet3 = {"bullet3", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveVertexBuffer = {"vb", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTvePhysX4 = {"physx4", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTvePhysX5 = {"physx5", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveCUDA = {"cuda", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveFleX = {"flex", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveVk = {"vk", Entries{}};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveBox2D = {"box2d", Entries{}};

}  // namespace tve
