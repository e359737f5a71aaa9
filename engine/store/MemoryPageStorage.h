// A PageStorage that lives in memory: the browser build's in-memory profile store, and tests.
#pragma once

#include <map>
#include <string>

#include "engine/store/PageStorage.h"

namespace engine {

class MemoryPageStorage : public PageStorage {
 public:
  bool Get(std::string_view name, std::optional<std::string>* value, std::string* reason) override;
  bool Set(std::string_view name, std::string_view value, std::string* reason) override;
  bool Remove(std::string_view name, std::string* reason) override;
  bool Names(std::vector<std::string>* names, std::string* reason) override;

  // The items, for a test to look at or change behind the store's back.
  std::map<std::string, std::string, std::less<>> items;
};

}  // namespace engine
