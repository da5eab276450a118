#pragma once

// The face of the shader check, and the one header that code outside this folder includes. Both renderers hold every
// stage to it before their driver sees the stage:
// - a GLSL text: `read_glsl` reads it with the reference front end, judges the tree that it reads, and gives the text
//   that the driver compiles in its place, its one preprocessor reading (`glsl_refusal` is its refusal alone);
//   `GlslVerdicts` keeps what it concluded, so that a text is read once, and `GlslVerdicts::prepare` begins what
//   reading a scene's texts needs while its window is made; texts are read by judges in processes of their own where
//   the program called `start_glsl_judges` first (glsl_judges.h);
// - a SPIR-V module: `spirv_refusal` validates it, `with_bounded_indices` bounds its run-time indices,
//   `read_entry_point` fills the description of an entry point, and `declarations_of` with `unoffered_extension`
//   hold what it declares to what the device offers;
// - the description (shader_description.h) that both fill, and the rules (shader_rules.h) that judge it against the
//   renderer's one table of device limits and against the stages that run before and after it.
// Each answer is a refusal line, or nothing for a stage that may go on.

#include "core/render/shader_check/glsl_check.h"
#include "core/render/shader_check/glsl_judges.h"
#include "core/render/shader_check/glsl_verdicts.h"
#include "core/render/shader_check/shader_description.h"
#include "core/render/shader_check/shader_rules.h"
#include "core/render/shader_check/spirv_check.h"
#include "core/render/shader_check/spirv_declarations.h"
#include "core/render/shader_check/spirv_ids.h"
#include "core/render/shader_check/spirv_reflection.h"
