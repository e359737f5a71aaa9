// Named fields of the game's shared state, registered by the program so that tools (the
// scripting console) can read and write them without knowing the game.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Ref.h"

namespace engine {

class Object;

using FieldPtr = std::variant<int*, float*, bool*, glm::vec3*, std::string*, std::optional<std::string>*,
                              Ref<Object>*, std::vector<Ref<Object>>*>;

class FieldRegistry {
 public:
  template <class T>
  void Add(std::string name, T* field) {
    fields_.insert_or_assign(std::move(name), FieldPtr(field));
  }
  const FieldPtr* Find(std::string_view name) const {
    auto it = fields_.find(name);
    return it == fields_.end() ? nullptr : &it->second;
  }
  const std::map<std::string, FieldPtr, std::less<>>& all() const { return fields_; }

 private:
  std::map<std::string, FieldPtr, std::less<>> fields_;
};

}  // namespace engine
