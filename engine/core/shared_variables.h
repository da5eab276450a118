#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/runtime/thread.h"

namespace tve {

/// A named value, or typed array, through which the scripts of all windows, threads and languages exchange data.
/// It has no lock of its own: reach it through SharedVariables::with().
class Core3D_ScriptSharedVariable {
 public:
  enum class Type { kNone, kFloat, kInt, kString, kPointer };

  explicit Core3D_ScriptSharedVariable(const char* name = nullptr);

  int getid() const { return id_; }
  const std::string& get_name() const { return name_; }

  /// What was stored last; a new variable carries floats.
  Type get_type() const { return type_; }

  /// Gives the variable an array of `count` zeroed elements in place of any earlier one. `type` is "integer",
  /// "float", "real", "string", "wstring" or "pointer"; another word, or a count that cannot be allocated, answers
  /// 0 and leaves the variable named but without a type. A count of 0 or an empty type changes nothing.
  int init(const char* name, const char* type, size_t count);

  /// Forgets the name, the type and the array. The single values stay.
  void cleanup();

  // Single values. A null text changes nothing; storing a text empties its narrow or wide twin. Pointers and
  // buffers remain the caller's.

  void setValue4f(float x, float y, float z, float w);
  const std::array<float, 4>& getValue4f() const { return value4f_; }
  void setValue4i(int x, int y, int z, int w);
  const std::array<int, 4>& getValue4i() const { return value4i_; }
  void setValueStr(const char* text);
  const char* getValueStr() const { return text_.c_str(); }
  void setValueWstr(const wchar_t* text);
  const wchar_t* getValueWstr() const { return wide_text_.c_str(); }
  void setValuePtr(void* pointer);
  void* getValuePtr() const { return pointer_; }
  void setValueBuffer(void* buffer, size_t size);
  void* getValueBuffer() const { return pointer_; }
  size_t getValueBufferSize() const { return buffer_size_; }

  // Array elements. Outside the array, or with an array of another type, setters do nothing and getters answer 0,
  // an empty text or null.

  void set_value_float(size_t index, float value);
  float get_value_float(size_t index) const;
  void set_value_int(size_t index, int value);
  int get_value_int(size_t index) const;
  void set_value_str(size_t index, const char* text);
  const char* get_value_str(size_t index) const;
  void set_value_wstr(size_t index, const wchar_t* text);
  const wchar_t* get_value_wstr(size_t index) const;
  void set_value_ptr(size_t index, void* pointer);
  void* get_value_ptr(size_t index) const;

 private:
  struct Arrays {
    std::vector<float> floats;
    std::vector<int> ints;
    std::vector<std::string> texts;
    std::vector<std::wstring> wide_texts;
    std::vector<void*> pointers;
  };

  const int id_;
  std::string name_;
  Type type_ = Type::kFloat;
  std::array<float, 4> value4f_{};
  std::array<int, 4> value4i_{};
  std::string text_;
  std::wstring wide_text_;
  void* pointer_ = nullptr;
  size_t buffer_size_ = 0;
  Arrays arrays_;
};

/// All shared variables, behind one lock. Names need not be unique: a look-up finds the oldest.
class SharedVariables {
 public:
  using Variable = Core3D_ScriptSharedVariable;

  /// Creates a variable without an array and returns its id.
  int create(const char* name);

  /// Creates a variable with an array (see Variable::init) and returns its id.
  int create(const char* name, const char* type, size_t count);

  /// Calls `use(Variable&)` under the lock for the variable that `key`, a name or an id, stands for. Answers 0 when
  /// there is none. Texts that `use` reads stay valid only until another thread changes them.
  template <typename Key, typename Use>
  int with(Key key, Use&& use) {
    const tvc::ScopedLock lock(lock_);
    Variable* variable = find(key);
    if (variable) std::forward<Use>(use)(*variable);
    return variable != nullptr;
  }

  /// Answers 0 when no variable has the name.
  int kill(const char* name);
  int shared_variable_killall();

 private:
  int add(std::unique_ptr<Variable> variable);
  Variable* find(const char* name) const;
  Variable* find(int id) const;

  tvc::ThreadLock lock_;
  std::unordered_map<int, std::unique_ptr<Variable>> by_id_;
  std::unordered_map<std::string, std::vector<Variable*>> by_name_;  ///< Oldest first, and never empty.
};

}  // namespace tve
