#version 450
#extension GL_GOOGLE_include_directive : require

layout(location = 0) out vec4 FragColor;

#include "sdk/demos/tessellation/rock_inputs.glsl"
#include "sdk/demos/tessellation/rock.frag"
