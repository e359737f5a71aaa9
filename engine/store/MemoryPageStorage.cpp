/*
 * Keeps named items in an ordered map, where each call succeeds and leaves the reason untouched.
 */
#include "engine/store/MemoryPageStorage.h"

namespace engine {

bool MemoryPageStorage::Get(std::string_view name, std::optional<std::string>* value, std::string*) {
  const auto it = items.find(name);
  if (it == items.end()) {
    value->reset();
  } else {
    *value = it->second;
  }
  return true;
}

bool MemoryPageStorage::Set(std::string_view name, std::string_view value, std::string*) {
  items.insert_or_assign(std::string(name), std::string(value));
  return true;
}

bool MemoryPageStorage::Remove(std::string_view name, std::string*) {
  // Looked up first because the map's transparent comparison lets find take a string_view, while
  // erasing by iterator needs no std::string built for the key.
  if (const auto it = items.find(name); it != items.end()) items.erase(it);
  return true;
}

bool MemoryPageStorage::Names(std::vector<std::string>* names, std::string*) {
  names->clear();
  for (const auto& [name, value] : items) names->push_back(name);
  return true;
}

}  // namespace engine
