// Opens the browser's profile store over window.localStorage, says what it finds, writes a little
// and says how that went; storage_in_node.sh runs it under node with a stand-in localStorage.
#include <cstdio>
#include <memory>
#include <string>

#include "engine/store/BrowserPageStorage.h"
#include "engine/store/ProfileStore.h"

int main() {
  using engine::ProfileStore;
  // Bytes that must come back as they went: a NUL, a line break, a backslash, UTF-8.
  const std::string name("Caf\xc3\xa9 \0\\x41\n", 11);
  std::string error;
  std::unique_ptr<ProfileStore> store = ProfileStore::OpenInPage(std::make_unique<engine::BrowserPageStorage>(), &error);
  if (store == nullptr) {
    std::printf("error %s\n", error.c_str());
    return 0;
  }
  std::printf("Gold %d\n", store->GetInt("Gold", -1));
  if (store->KindOf("Name") != ProfileStore::Kind::Missing) {
    std::printf("Name %s\n", store->GetString("Name", "") == name ? "as written" : "changed");
  }
  {
    ProfileStore::Transaction settlement(*store);
    store->SetInt("Gold", store->GetInt("Gold", 0) + 5);
    store->SetString("Name", name);
  }
  const std::optional<std::string> notice = store->TakeFailureNotice();
  if (notice) std::printf("notice %s\n", notice->c_str());
  std::printf("unsaved %zu\n", store->UnsavedKeys().size());
  return 0;
}
