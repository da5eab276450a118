#version 450
#extension GL_GOOGLE_include_directive : require
#include "sdk/demos/shaders/vulkan/clip.glsl"
#include "sdk/demos/tessellation/rock_inputs.glsl"
#include "sdk/demos/tessellation/pn_triangle.glsl"
#include "sdk/demos/tessellation/rock.tese"
