// A baked navmesh kept on disk, so a scene whose boxes and bake settings have not changed loads its
// mesh instead of baking it again. The file carries a key made from the boxes and the settings (a
// file of other boxes or settings is stale) and a checksum over everything (a file that fails it
// is damaged and never handed to Detour). A scene with nowhere to keep its file (a profile that
// lives in memory: tools, tests) keeps the same bytes in memory for the life of the process.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/nav/NavBakeSettings.h"
#include "engine/nav/NavGeometry.h"
#include "engine/nav/NavMesh.h"
#include "engine/store/KeptFile.h"

namespace engine {

class NavMeshCache {
 public:
  using Outcome = kept::Outcome;
  struct Loaded {
    Outcome outcome = Outcome::Missing;
    std::unique_ptr<NavMesh> mesh;  // set when Loaded
    std::string why;                // what was wrong with a damaged file
  };

  // The same boxes baked with the same settings (and the same baker) give the same key.
  static uint64_t Key(const NavGeometry& geometry, const NavBakeSettings& settings);
  static Loaded Load(const std::filesystem::path& file, uint64_t key);
  // Writes through a temporary file renamed into place, so a crash leaves the old file or none.
  // False (and *error filled) when the file cannot be written.
  static bool Save(const std::filesystem::path& file, uint64_t key, const NavMesh& mesh, std::string* error);
  // The in-memory keep, safe from any thread; it holds the last few keys. Recall gives Missing
  // for a key it does not hold.
  static void Remember(uint64_t key, const NavMesh& mesh);
  static Loaded Recall(uint64_t key);
};

}  // namespace engine
