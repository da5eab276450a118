#include "engine/core/shared_variables.h"

#include <exception>
#include <string_view>

#include "core/runtime/id.h"
#include "core/runtime/text.h"

namespace tve {
namespace {

using Variable = Core3D_ScriptSharedVariable;

template <typename Element, typename Value>
void store(std::vector<Element>& array, size_t index, Value value) {
  if (index < array.size()) array[index] = value;
}

template <typename Element>
const Element& element(const std::vector<Element>& array, size_t index) {
  static const Element kNothing{};
  return index < array.size() ? array[index] : kNothing;
}

/// `type`, or no type when the elements cannot be allocated.
template <typename Element>
Variable::Type allocate(std::vector<Element>& array, size_t count, Variable::Type type) {
  try {
    array.resize(count);
    return type;
  } catch (const std::exception&) {
    return Variable::Type::kNone;
  }
}

}  // namespace

Variable::Core3D_ScriptSharedVariable(const char* name) : id_(tvc::utils::gen_id()), name_(tvc::utils::view(name)) {}

int Variable::init(const char* name, const char* type, size_t count) {
  const std::string_view word = tvc::utils::view(type);
  if (count == 0 || word.empty()) return 0;
  name_ = tvc::utils::view(name);
  type_ = Type::kNone;
  arrays_ = {};
  if (word == "integer") type_ = allocate(arrays_.ints, count, Type::kInt);
  if (word == "float" || word == "real") type_ = allocate(arrays_.floats, count, Type::kFloat);
  if (word == "string") type_ = allocate(arrays_.texts, count, Type::kString);
  if (word == "wstring") type_ = allocate(arrays_.wide_texts, count, Type::kString);
  if (word == "pointer") type_ = allocate(arrays_.pointers, count, Type::kPointer);
  return type_ != Type::kNone;
}

void Variable::cleanup() {
  name_.clear();
  type_ = Type::kNone;
  arrays_ = {};
}

void Variable::setValue4f(float x, float y, float z, float w) {
  value4f_ = {x, y, z, w};
  type_ = Type::kFloat;
}

void Variable::setValue4i(int x, int y, int z, int w) {
  value4i_ = {x, y, z, w};
  type_ = Type::kInt;
}

void Variable::setValueStr(const char* text) {
  if (!text) return;
  text_ = text;
  wide_text_.clear();
  type_ = Type::kString;
}

void Variable::setValueWstr(const wchar_t* text) {
  if (!text) return;
  wide_text_ = text;
  text_.clear();
  type_ = Type::kString;
}

void Variable::setValuePtr(void* pointer) {
  pointer_ = pointer;
  type_ = Type::kPointer;
}

void Variable::setValueBuffer(void* buffer, size_t size) {
  setValuePtr(buffer);
  buffer_size_ = size;
}

void Variable::set_value_float(size_t index, float value) { store(arrays_.floats, index, value); }
float Variable::get_value_float(size_t index) const { return element(arrays_.floats, index); }

void Variable::set_value_int(size_t index, int value) { store(arrays_.ints, index, value); }
int Variable::get_value_int(size_t index) const { return element(arrays_.ints, index); }

void Variable::set_value_str(size_t index, const char* text) {
  if (text) store(arrays_.texts, index, text);
}
const char* Variable::get_value_str(size_t index) const { return element(arrays_.texts, index).c_str(); }

void Variable::set_value_wstr(size_t index, const wchar_t* text) {
  if (text) store(arrays_.wide_texts, index, text);
}
const wchar_t* Variable::get_value_wstr(size_t index) const { return element(arrays_.wide_texts, index).c_str(); }

void Variable::set_value_ptr(size_t index, void* pointer) { store(arrays_.pointers, index, pointer); }
void* Variable::get_value_ptr(size_t index) const { return element(arrays_.pointers, index); }

int SharedVariables::create(const char* name) { return add(std::make_unique<Variable>(name)); }

int SharedVariables::create(const char* name, const char* type, size_t count) {
  auto variable = std::make_unique<Variable>(name);
  variable->init(name, type, count);
  return add(std::move(variable));
}

int SharedVariables::kill(const char* name) {
  const tvc::ScopedLock lock(lock_);
  const auto found = name ? by_name_.find(name) : by_name_.end();
  if (found == by_name_.end()) return 0;
  std::vector<Variable*>& namesakes = found->second;
  by_id_.erase(namesakes.front()->getid());
  namesakes.erase(namesakes.begin());
  if (namesakes.empty()) by_name_.erase(found);
  return 1;
}

int SharedVariables::shared_variable_killall() {
  const tvc::ScopedLock lock(lock_);
  by_name_.clear();
  by_id_.clear();
  return 1;
}

int SharedVariables::add(std::unique_ptr<Variable> variable) {
  const tvc::ScopedLock lock(lock_);
  Variable* added = variable.get();
  by_id_.emplace(added->getid(), std::move(variable));
  by_name_[added->get_name()].push_back(added);
  return added->getid();
}

Variable* SharedVariables::find(const char* name) const {
  const auto found = name ? by_name_.find(name) : by_name_.end();
  return found == by_name_.end() ? nullptr : found->second.front();
}

Variable* SharedVariables::find(int id) const {
  const auto found = by_id_.find(id);
  return found == by_id_.end() ? nullptr : found->second.get();
}

}  // namespace tve
