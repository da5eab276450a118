// A library that no other file defines is an empty table: these definitions are weak.

#include "engine/lua/libraries.h"
#include "engine/lua/library.h"

namespace tve {

[[gnu::weak]] extern const ScriptLibrary LuaLibTveUtils = {"utils"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveWindow = {"window"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveNode = {"node"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveObject = {"object"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveCamera = {"camera"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveGpuProgram = {"gpu_program"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveMesh = {"mesh"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveRenderer = {"renderer"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveTexture = {"texture"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveInput = {"input"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveRenderTarget = {"render_target"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveVertexPool = {"vertex_pool"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveModel = {"model"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveMaterial = {"material"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTvePolyline = {"polyline"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveOpenCL = {"opencl"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveVsm = {"vsm"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveApp = {"app"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveSkybox = {"skybox"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveArtifactScanner = {"as"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveRivaTunerMonitoring = {"rivatuner"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTvePhysX3 = {"physx3"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveParticleSystem = {"ps"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveGpumon = {"gpumon"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveAudio = {"audio"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveDemoLib = {"dl"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveGpuBuffer = {"gpu_buffer"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveLeapMotion = {"leap"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveRPi = {"rpi"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveAV = {"av"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveNanoVG = {"nvg"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveFont = {"font"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveLogitechLedSdk = {"logiled"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveOpenVR = {"vr"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveLight = {"light"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveImGui = {"imgui"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveDravikHalor = {"dravik_halor"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveImageMagick = {"imagemagick"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveSQLite3 = {"sqlite3"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveBullet3 = {"bullet3"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveVertexBuffer = {"vb"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTvePhysX4 = {"physx4"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTvePhysX5 = {"physx5"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveCUDA = {"cuda"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveFleX = {"flex"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveVk = {"vk"};
[[gnu::weak]] extern const ScriptLibrary LuaLibTveBox2D = {"box2d"};

}  // namespace tve
