#include "tools/data/patterns.h"

#include "tools/data/noise.h"

namespace paint {
namespace {

/// 1 on a line, falling off to both sides of it.
float glow(float distance, float width) { return width / (width + std::abs(distance)); }

/// Around 0: pointed locks, and single strands within them. Unlike the fur's noise, the coat is the same in every
/// shell, so its specks are what is drawn out into hairs.
float locks(vec2 p, unsigned seed) {
  const float lock = 0.42f - cells(warp(p, {8, 4}, 0.03f, seed), {64, 30}, seed).to_center;
  return 0.5f * lock + 0.75f * clouds(p, {400, 200}, 1, seed) + 0.3f * clouds(p, {150, 75}, 1, seed + 1);
}

}  // namespace

float crystal(vec2 p, unsigned seed) {
  const vec2 bent = warp(p, {3, 3}, 0.07f, seed);
  const Cell facet = cells(bent, {6, 4}, seed), splinter = cells(bent, {18, 12}, seed + 1);
  const float charge = 0.75f + clouds(p, {3, 2}, 2, seed + 2);
  const float body = 0.2f + 0.22f * facet.shade + 0.08f * splinter.shade + 0.22f * clouds(bent, {8, 6}, 5, seed + 3);
  return body + charge * (0.75f * glow(facet.to_border, 0.06f) + 0.16f * glow(splinter.to_border, 0.05f));
}

float strata(vec2 p, unsigned seed) {
  const vec2 bent = warp(p, {2, 3}, 0.12f, seed);
  return 0.55f + 0.9f * clouds(bent, {12, 1}, 5, seed) + 0.12f * clouds(p, {64, 64}, 2, seed + 1);
}

float scales(vec2 p, unsigned seed) {
  const Cell scale = cells(p, {12, 8}, seed);
  const float dome = smoothstep(0, 0.18f, scale.to_border) * (1 - 0.7f * scale.to_center);
  return dome * (0.55f + 0.45f * scale.shade + 0.3f * clouds(p, {4, 4}, 6, seed));
}

float nebula(vec2 p, unsigned seed) {
  const vec2 bent = warp(warp(p, {2, 2}, 0.3f, seed), {4, 4}, 0.12f, seed + 1);
  const Cell star = cells(p, {30, 20}, seed);
  return 0.5f + 0.9f * clouds(bent, {3, 3}, 6, seed) + smoothstep(0.14f * star.shade + 0.01f, 0, star.to_center);
}

float embers(vec2 p, unsigned seed) {
  const vec2 bent = warp(p, {4, 4}, 0.14f, seed);
  return 0.12f + 0.7f * glow(clouds(bent, {3, 4}, 5, seed), 0.09f) +
         0.3f * glow(clouds(bent, {8, 8}, 4, seed + 1), 0.06f);
}

float boulders(vec2 p, unsigned seed) {
  const Cell stone = cells(warp(p, {6, 6}, 0.04f, seed), {8, 8}, seed);
  const float bulge = smoothstep(-0.1f, 0.45f, stone.to_border) * (0.5f + 0.3f * stone.shade);
  return 0.14f + bulge + 0.14f * clouds(p, {16, 16}, 4, seed);
}

float stripes(vec2 p, unsigned seed) {
  const vec2 bent = warp(p, {7, 4}, 0.045f, seed);
  const float wave = std::sin(2 * tvc::kPi * 15 * bent.x) + 1.5f * clouds(p, {12, 4}, 2, seed);
  const float coat = 0.64f + 0.4f * clouds(p, {5, 3}, 2, seed + 1);
  const float hair = locks(p, seed);
  return mix(coat + hair, 0.17f + 0.5f * hair, smoothstep(0.1f, 1.1f, wave - hair));
}

float rosettes(vec2 p, unsigned seed) {
  const float radius = cells(warp(p, {16, 8}, 0.025f, seed), {16, 8}, seed).to_center;
  const float ring = smoothstep(0.13f, 0.06f, std::abs(radius - 0.3f));
  const float gaps = smoothstep(-0.25f, -0.1f, clouds(p, {40, 20}, 1, seed));
  const float coat = mix(0.5f, 0.8f, smoothstep(0.2f, 0.45f, radius));
  return mix(coat, 0.12f, ring * gaps) + 0.8f * locks(p, seed);
}

float tufts(vec2 p, unsigned seed) {
  return 0.55f + 0.6f * clouds(warp(p, {4, 2}, 0.15f, seed), {6, 3}, 3, seed) + locks(p, seed);
}

}  // namespace paint
