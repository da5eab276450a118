#pragma once

// Makes a library entry out of a host function's signature.
//
//   {"set_position", entry<TVE_C_Object_Set_Position>},
//   {"bind",         in_window<tve_light_bind>},                  // the first parameter, a window id, is 0
//   {"get_color",    entry<tve_thing_get_color, param<2, Outs<4>>>},
//   {"is_ready",     entry<tve_thing_is_ready, result>},
//
// Each parameter, in order, is handled by its type unless an option says otherwise:
//
//   numbers, enumerations, texts     the next Lua argument (see `arg` in stack.h)
//   const wchar_t*                   the next Lua argument, decoded from UTF-8
//   void*, pointers to classes       the next Lua argument, a userdata
//   int*, float*, void** ...         an out-value: it starts at 0 and is pushed after the call, whatever happened
//   char*, wchar_t*, std::string*    an out-text; the arrays hold 128 characters
//
// An integer right after an out-text array is either the text's size, stated as `param<N, Limit>`, or an argument,
// stated with any other kind; the binder does not tell the two apart by type and refuses to guess.
//
//   {"get_log",   entry<tve_thing_get_log, text_size<2048>, param<3, Limit>>},  // (int thing, char* log, size_t)
//
// A size or count that its parameter of 32 bits cannot hold is cut to its low bits by those rules; stated as a `Size`,
// it refuses the call instead, which is what every entry that makes something of that size wants.
//
//   {"create",    in_window<tve_thing_create, sizes<3, 4>>},   // (int window, int* thing, int width, int height)
//
// The function's own result is pushed only with the option `result`. An entry that departs from all this binds a
// small typed function of its own in the same way; one that needs the Lua state is written as `body<function>`.

#include <algorithm>
#include <array>
#include <cstdint>
#include <exception>
#include <limits>
#include <string>
#include <utility>

#include "engine/lua/library.h"
#include "engine/lua/stack.h"

namespace tve::lua {

// --- Options of a whole entry

struct result {};       ///< Push the function's result, before the out-values.
struct result_last {};  ///< Push it after them.
struct flags {};        ///< Every `bool` parameter is a `Flag`.
struct integers {};     ///< Every unsigned parameter is an `Int`.
/// Every out-number starts at this value.
template <auto Value>
struct preset {};
/// Every out-text array holds this many characters, terminator included.
template <std::size_t Size>
struct text_size {};
/// The parameter at this position of the C++ signature, counted from 1, is of one of the kinds below.
template <int Position, typename Kind>
struct param {};
/// The parameters at these positions are each a `Size`.
template <int... Positions>
struct sizes {};
/// The parameters at these positions are each a `Number`: offsets and sizes that are never refused, only cut.
template <int... Positions>
struct numbers {};

// --- Kinds of parameter. A `Slot` takes its Lua arguments, gives the value to pass, and pushes what came back.

/// The arguments of a call that have not been taken yet.
struct Arguments {
  lua_State* L;
  int next = 1;
  bool refused = false;  ///< One has been refused, and said so; the call will not be made.

  template <typename T>
  T take() {
    return arg<T>(L, next++);
  }
};

/// Logs an error line that the running entry refuses its call, and `why` (the line begins with the place in the
/// script that made it): for a slip that the user must see, as a lenient reading would go on with a value that
/// nobody meant.
void refuse(lua_State* L, const std::string& why);

namespace detail {

template <typename T>
using Pointee = std::remove_const_t<std::remove_pointer_t<T>>;

template <typename T>
struct Input {
  T value;
  T get() const { return value; }
  static int push(lua_State*) { return 0; }
};

template <typename T, std::size_t Count, bool Pushed>
struct Values {
  std::array<T, Count> values{};
  T* get() { return values.data(); }
  int push([[maybe_unused]] lua_State* L) const {
    if constexpr (!Pushed) return 0;
    if constexpr (Count > LUA_MINSTACK / 4) luaL_checkstack(L, Count + LUA_MINSTACK, nullptr);
    for (const T& value : values) lua::push(L, value);
    return Count;
  }
};

/// A kind that reads one Lua argument with `Read(L, index)` and converts it to the parameter's type.
template <auto Read>
struct ReadWith {
  template <typename T>
  struct Slot : Input<T> {
    explicit Slot(Arguments& in) : Input<T>{static_cast<T>(Read(in.L, in.next++))} {}
  };
};

template <std::size_t Count, bool Pushed>
struct Read {
  template <typename T>
  struct Slot : Values<Pointee<T>, Count, Pushed> {
    explicit Slot(Arguments& in) {
      for (auto& value : this->values) value = in.take<Pointee<T>>();
    }
  };
};

template <std::size_t Count, auto Start, bool Pushed>
struct Written {
  template <typename T>
  struct Slot : Values<Pointee<T>, Count, Pushed> {
    explicit Slot(Arguments&) {
      if constexpr (Start != 0) this->values.fill(static_cast<Pointee<T>>(Start));
    }
  };
};

const char* string_only(lua_State* L, int index);
int push_wide(lua_State* L, const wchar_t* text);
void report(lua_State* L, const std::exception& failure);
/// Logs that the running entry refuses its argument at `index`, `number`, which lies outside `lowest` to `highest`.
void refuse_out_of_range(lua_State* L, int index, std::int64_t number, std::int64_t lowest, std::uint64_t highest);

/// Whether a slot has refused its argument; only a `Size` can.
template <typename Slot>
bool refused(const Slot& slot) {
  if constexpr (requires { slot.refused; }) {
    return slot.refused;
  } else {
    return false;
  }
}

}  // namespace detail

/// One Lua argument, by the rule of the parameter's type. Also makes a `float*` or `char*` a userdata argument.
struct Plain {
  template <typename T>
  struct Slot : detail::Input<T> {
    explicit Slot(Arguments& in) : detail::Input<T>{in.take<T>()} {}
  };
};
using Int = detail::ReadWith<arg<lua_Integer>>;            ///< An integer: 2.5 is 0.
using Number = detail::ReadWith<truncated>;                ///< Any number, cut toward zero: 2.5 is 2.
using Flag = detail::ReadWith<flag>;                       ///< `true`, `false`, or an integer tested against 0.
using StringOnly = detail::ReadWith<detail::string_only>;  ///< A text for which a number does not do.

namespace detail {

/// A `Size` that reads its number as an `Int` when `AsInt`, and otherwise by the rule of its type.
template <bool AsInt>
struct Sized {
  template <typename T>
  struct Slot : Input<T> {
    static_assert(std::is_integral_v<T> && sizeof(T) <= sizeof(std::int32_t), "wider sizes are not cut");

    explicit Slot(Arguments& in) : Input<T>{} {
      const int index = in.next++;
      const std::int64_t number = truncated(in.L, index);
      refused = !std::in_range<T>(number);
      if (!refused) {
        this->value = AsInt ? static_cast<T>(arg<lua_Integer>(in.L, index)) : arg<T>(in.L, index);
      } else if (!std::exchange(in.refused, true)) {
        refuse_out_of_range(in.L, index, number, std::numeric_limits<T>::min(), std::numeric_limits<T>::max());
      }
    }

    bool refused;
  };
};

}  // namespace detail

/// A size or a count of 32 bits or fewer. It reads as its parameter otherwise would, a fraction included (with the
/// option `integers`, 2.5 is 0). A number that the type cannot hold, which that rule would cut down to its low bits,
/// refuses the whole call with a warning that names the entry and the number: the function is not called, and the
/// entry gives 0 and its out-values as they started.
using Size = detail::Sized<false>;

/// One Lua argument, or `Value` when it is nil or absent.
template <auto Value>
struct Default {
  template <typename T>
  struct Slot : detail::Input<T> {
    explicit Slot(Arguments& in) : detail::Input<T>{arg_or(in.L, in.next++, static_cast<T>(Value))} {}
  };
};

/// Always `Value` (which may be `nullptr`); takes no Lua argument.
template <auto Value>
struct Fixed {
  template <typename T>
  struct Slot : detail::Input<T> {
    explicit Slot(Arguments&) : detail::Input<T>{static_cast<T>(Value)} {}
  };
};

/// An array filled from the next `Count` Lua arguments.
template <std::size_t Count>
using Ins = detail::Read<Count, false>;
/// The same, pushed again after the call.
template <std::size_t Count = 1>
using InOuts = detail::Read<Count, true>;
/// An array of out-values that start at `Start`.
template <std::size_t Count, auto Start = 0>
using Outs = detail::Written<Count, Start, true>;
template <auto Start = 0>
using Out = Outs<1, Start>;
/// An out-value that the script does not get.
using Dropped = detail::Written<1, 0, false>;

/// The size of the out-text array just before: the most characters that fit before its terminator.
struct Limit {};

/// An out-text of `Size` characters, terminator included.
template <std::size_t Size>
struct Text {
  static constexpr std::size_t kLimit = Size - 1;

  template <typename T>
  struct Slot {
    explicit Slot(Arguments&) {}
    T get() { return text; }
    int push(lua_State* L) {
      text[kLimit] = 0;
      if constexpr (std::is_same_v<T, wchar_t*>) {
        return detail::push_wide(L, text);
      } else {
        return lua::push(L, text);
      }
    }
    std::remove_pointer_t<T> text[Size] = {};
  };
};

/// A UTF-8 argument as wide text of at most 2047 characters; null when it is no text.
class WideText {
 public:
  explicit WideText(Arguments& in);
  const wchar_t* get() const { return is_text_ ? text_ : nullptr; }
  static int push(lua_State*) { return 0; }

 private:
  bool is_text_;
  wchar_t text_[2048];
};

namespace detail {

struct Wide {
  template <typename>
  using Slot = WideText;
};

// What the options of an entry come to. Each overload set has a last resort for "not given".
template <typename... Options>
struct Set : Options... {};

template <int Position, typename Kind>
Kind given_kind(const param<Position, Kind>*);
template <int Position, int... Positions>
requires((Position == Positions) || ...) Size given_kind(const sizes<Positions...>*);
template <int Position, int... Positions>
requires((Position == Positions) || ...) Number given_kind(const numbers<Positions...>*);
template <int Position>
void given_kind(const void*);

template <auto Value>
Out<Value> out_kind(const preset<Value>*);
Out<> out_kind(const void*);

template <std::size_t Size>
Text<Size> text_kind(const text_size<Size>*);
Text<128> text_kind(const void*);

/// Returns a value of the kind that the parameter of type `T` at `Position` has, after one of kind `Previous`.
template <typename Options, int Position, typename T, typename Previous>
auto choose_kind() {
  constexpr const Options* options = nullptr;
  using Given = decltype(given_kind<Position>(options));
  using Target = std::remove_pointer_t<T>;
  constexpr bool after_text = requires { Previous::kLimit; };
  static_assert(!std::is_same_v<Given, Limit> || after_text, "a Limit follows the out-text array that it measures");
  static_assert(!(after_text && std::is_void_v<Given> && std::is_integral_v<T> && !std::is_same_v<T, bool>),
                "an integer after an out-text: say whether it is the text's size, param<N, Limit>, or an argument");
  if constexpr (std::is_same_v<Given, Limit>) {
    return Fixed<Previous::kLimit>{};
  } else if constexpr (std::is_same_v<Given, Size> && std::is_unsigned_v<T> && std::is_base_of_v<integers, Options>) {
    return Sized<true>{};
  } else if constexpr (!std::is_void_v<Given>) {
    return Given{};
  } else if constexpr (std::is_same_v<T, bool> && std::is_base_of_v<flags, Options>) {
    return Flag{};
  } else if constexpr (std::is_unsigned_v<T> && !std::is_same_v<T, bool> && std::is_base_of_v<integers, Options>) {
    return Int{};
  } else if constexpr (std::is_same_v<T, const wchar_t*>) {
    return Wide{};
  } else if constexpr (std::is_same_v<T, char*> || std::is_same_v<T, wchar_t*>) {
    return decltype(text_kind(options)){};
  } else if constexpr (!std::is_pointer_v<T> || std::is_same_v<T, const char*>) {
    return Plain{};
  } else if constexpr (std::is_pointer_v<Target> || std::is_same_v<Target, std::string>) {
    return Out<>{};
  } else if constexpr (std::is_arithmetic_v<Target> || std::is_enum_v<Target>) {
    static_assert(!std::is_const_v<Target>, "say what this array is: param<N, Ins<Count>> or param<N, Plain>");
    return decltype(out_kind(options)){};
  } else {
    return Plain{};
  }
}

template <int Position, typename Slot>
struct At : Slot {
  using Slot::Slot;
};

/// The slots of one call. Bases are constructed in order, which is the order of the Lua arguments.
template <typename... Slots>
struct Frame : Slots... {
  explicit Frame([[maybe_unused]] Arguments in) : Slots(in)... {}

  template <typename Function>
  decltype(auto) call(Function function) {
    return function(static_cast<Slots&>(*this).get()...);
  }

  bool refused() const { return (detail::refused(static_cast<const Slots&>(*this)) || ...); }

  int push([[maybe_unused]] lua_State* L) {
    int count = 0;
    ((count += static_cast<Slots&>(*this).push(L)), ...);
    return count;
  }
};

template <typename Options, typename Previous, typename Done, typename... Parameters>
struct MakeFrame {
  using Type = Done;
};

template <typename Options, typename Previous, typename... Done, typename T, typename... Rest>
struct MakeFrame<Options, Previous, Frame<Done...>, T, Rest...> {
  static constexpr int kPosition = sizeof...(Done) + 1;
  using Kind = decltype(choose_kind<Options, kPosition, T, Previous>());
  using Slot = At<kPosition, typename Kind::template Slot<T>>;
  using Type = typename MakeFrame<Options, Kind, Frame<Done..., Slot>, Rest...>::Type;
};

// Inlined into each entry, which so calls its function directly. A body shared by the entries of one signature would
// cost every call a jump to it, an indirect call and a cache line more. Out-texts of type std::string are the only
// thing owned while Lua is called, and pushing fails only for memory.
template <typename Options, typename Result, typename... Parameters>
[[gnu::always_inline]] inline int invoke(lua_State* L, Result (*function)(Parameters...)) {
  constexpr bool first = std::is_base_of_v<result, Options>;
  constexpr bool last = std::is_base_of_v<result_last, Options>;
  typename MakeFrame<Options, Plain, Frame<>, Parameters...>::Type frame(Arguments{L});
  std::conditional_t<first || last, Result, int> value{};
  if (!frame.refused()) {
    try {
      if constexpr (first || last) {
        value = frame.call(function);
      } else {
        frame.call(function);
      }
    } catch (const std::exception& failure) {
      report(L, failure);
    }
  }
  int count = 0;
  if constexpr (first) count += push(L, value);
  count += frame.push(L);
  if constexpr (last) count += push(L, value);
  return count;
}

}  // namespace detail

/// A text as a template argument.
template <std::size_t Length>
struct Name {
  constexpr Name(const char (&name)[Length]) { std::copy_n(name, Length, text); }
  char text[Length];
};

/// The entry that calls `Function`.
template <auto Function, typename... Options>
int entry(lua_State* L) {
  return detail::invoke<detail::Set<Options...>>(L, Function);
}

/// The same for a function whose first parameter is a window id: it gets 0, the script's own window.
template <auto Function, typename... Options>
int in_window(lua_State* L) {
  return detail::invoke<detail::Set<param<1, Fixed<0>>, Options...>>(L, Function);
}

/// An entry written by hand. A C++ exception, such as a failed allocation, is logged and gives no results.
template <lua_CFunction Function>
int body(lua_State* L) {
  try {
    return Function(L);
  } catch (const std::exception& failure) {
    detail::report(L, failure);
  }
  return 0;
}

}  // namespace tve::lua
