#include "engine/host_api/physx_names.h"

#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace {

/// A caller's scene record as the template reads it, held for the length of the call. Null stays null.
class SceneConfig {
 public:
  explicit SceneConfig(const tve::physx3_scene_config* given) {
    if (!given) return;
    config_ = tve::physx_scene_config{.float_param = given->float_param,
                                      .flag_1 = given->flag_1 != 0,
                                      .flag_3 = given->flag_3 != 0,
                                      .flag_4 = given->flag_4 != 0,
                                      .gpu_flag = given->gpu_flag != 0,
                                      .broadphase_type = static_cast<tve::PhysXBroadphase>(given->broadphase_type),
                                      .bounds_min = given->bounds_min,
                                      .bounds_max = given->bounds_max};
  }
  operator const tve::physx_scene_config*() const { return config_ ? &*config_ : nullptr; }

 private:
  std::optional<tve::physx_scene_config> config_;
};

/// An argument of a row's type, converted to the member's parameter type. Only the conversions listed here are
/// allowed, so that a row that names a type by mistake does not compile.
template <typename Member, typename Given>
auto as_member(Given given) {
  if constexpr (std::is_same_v<Given, Member>) {
    return given;
  } else if constexpr (std::is_same_v<Given, int> && std::is_same_v<Member, bool>) {
    return given != 0;
  } else if constexpr (std::is_pointer_v<Given> && std::is_same_v<Member, const std::remove_pointer_t<Given>*>) {
    return Member{given};
  } else if constexpr (std::is_convertible_v<Given, const tve::physx3_scene_config*> &&
                       std::is_same_v<Member, const tve::physx_scene_config*>) {
    return SceneConfig(given);
  } else {
    static_assert(sizeof(Given) == 0, "a row's parameter type does not convert to the member's");
  }
}

/// Calls `member` with the forwarder's arguments, followed by a zero for each parameter that the forwarder lacks.
template <typename Result, typename... Parameters, typename... Given>
Result forward(Result (*member)(Parameters...), Given... given) {
  static_assert(sizeof...(Given) <= sizeof...(Parameters), "the member takes fewer parameters than the row lists");
  using All = std::tuple<Parameters...>;
  return [&]<std::size_t... Listed, std::size_t... Missing>(std::index_sequence<Listed...>,
                                                            std::index_sequence<Missing...>) {
    return member(as_member<std::tuple_element_t<Listed, All>>(given)...,
                  std::tuple_element_t<sizeof...(Given) + Missing, All>{}...);
  }
  (std::index_sequence_for<Given...>{}, std::make_index_sequence<sizeof...(Parameters) - sizeof...(Given)>{});
}

}  // namespace

// The parameters of a forwarder are named by their position: (int, float) becomes (int a, float b).
#define TVE_PHYSX_PARAMETERS(...) \
  TVE_PHYSX_PICK(__VA_ARGS__ __VA_OPT__(, ) 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)(__VA_ARGS__)
#define TVE_PHYSX_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, count, ...) TVE_PHYSX_NAMED_##count
#define TVE_PHYSX_NAMED_0()
#define TVE_PHYSX_NAMED_1(A) A a
#define TVE_PHYSX_NAMED_2(A, B) A a, B b
#define TVE_PHYSX_NAMED_3(A, B, C) TVE_PHYSX_NAMED_2(A, B), C c
#define TVE_PHYSX_NAMED_4(A, B, C, D) TVE_PHYSX_NAMED_3(A, B, C), D d
#define TVE_PHYSX_NAMED_5(A, B, C, D, E) TVE_PHYSX_NAMED_4(A, B, C, D), E e
#define TVE_PHYSX_NAMED_6(A, B, C, D, E, F) TVE_PHYSX_NAMED_5(A, B, C, D, E), F f
#define TVE_PHYSX_NAMED_7(A, B, C, D, E, F, G) TVE_PHYSX_NAMED_6(A, B, C, D, E, F), G g
#define TVE_PHYSX_NAMED_8(A, B, C, D, E, F, G, H) TVE_PHYSX_NAMED_7(A, B, C, D, E, F, G), H h
#define TVE_PHYSX_NAMED_9(A, B, C, D, E, F, G, H, I) TVE_PHYSX_NAMED_8(A, B, C, D, E, F, G, H), I i
#define TVE_PHYSX_NAMED_10(A, B, C, D, E, F, G, H, I, J) TVE_PHYSX_NAMED_9(A, B, C, D, E, F, G, H, I), J j
#define TVE_PHYSX_NAMED_11(A, B, C, D, E, F, G, H, I, J, K) TVE_PHYSX_NAMED_10(A, B, C, D, E, F, G, H, I, J), K k
#define TVE_PHYSX_NAMED_12(A, B, C, D, E, F, G, H, I, J, K, L) TVE_PHYSX_NAMED_11(A, B, C, D, E, F, G, H, I, J, K), L l
#define TVE_PHYSX_NAMED_13(A, B, C, D, E, F, G, H, I, J, K, L, M) \
  TVE_PHYSX_NAMED_12(A, B, C, D, E, F, G, H, I, J, K, L), M m

// The same names, as the arguments of the call.
#define TVE_PHYSX_ARGUMENTS(...) \
  TVE_PHYSX_PICK_NAMES(__VA_ARGS__ __VA_OPT__(, ) 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define TVE_PHYSX_PICK_NAMES(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, count, ...) TVE_PHYSX_NAMES_##count
#define TVE_PHYSX_NAMES_0
#define TVE_PHYSX_NAMES_1 , a
#define TVE_PHYSX_NAMES_2 TVE_PHYSX_NAMES_1, b
#define TVE_PHYSX_NAMES_3 TVE_PHYSX_NAMES_2, c
#define TVE_PHYSX_NAMES_4 TVE_PHYSX_NAMES_3, d
#define TVE_PHYSX_NAMES_5 TVE_PHYSX_NAMES_4, e
#define TVE_PHYSX_NAMES_6 TVE_PHYSX_NAMES_5, f
#define TVE_PHYSX_NAMES_7 TVE_PHYSX_NAMES_6, g
#define TVE_PHYSX_NAMES_8 TVE_PHYSX_NAMES_7, h
#define TVE_PHYSX_NAMES_9 TVE_PHYSX_NAMES_8, i
#define TVE_PHYSX_NAMES_10 TVE_PHYSX_NAMES_9, j
#define TVE_PHYSX_NAMES_11 TVE_PHYSX_NAMES_10, k
#define TVE_PHYSX_NAMES_12 TVE_PHYSX_NAMES_11, l
#define TVE_PHYSX_NAMES_13 TVE_PHYSX_NAMES_12, m

#define TVE_PHYSX_FORWARDER(prefix, generation, result, name, ...)                  \
  result prefix##name(TVE_PHYSX_PARAMETERS(__VA_ARGS__)) {                          \
    return forward(&tve::PhysX<generation>::name TVE_PHYSX_ARGUMENTS(__VA_ARGS__)); \
  }
#define TVE_PHYSX3_DEFINE(result, name, ...) TVE_PHYSX_FORWARDER(tve_physx3_, 3, result, name, __VA_ARGS__)
#define TVE_PHYSX4_DEFINE(result, name, ...) TVE_PHYSX_FORWARDER(tve_physx4_, 4, result, name, __VA_ARGS__)
#define TVE_PHYSX5_DEFINE(result, name, ...) TVE_PHYSX_FORWARDER(tve_physx5_, 5, result, name, __VA_ARGS__)

TVE_PHYSX3_FUNCTIONS(TVE_PHYSX3_DEFINE)
TVE_PHYSX4_FUNCTIONS(TVE_PHYSX4_DEFINE)
TVE_PHYSX5_FUNCTIONS(TVE_PHYSX5_DEFINE)
