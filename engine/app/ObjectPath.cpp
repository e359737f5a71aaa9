/*
 * Turns console paths into scene objects and back. ResolvePath splits a path into steps with
 * ParseStep, finds the first step by a walk over the whole scene, then descends through direct
 * children. PathOf and ForEachObjectPath count same-named objects over that same walk, so the K
 * they print is the one ResolvePath counts to.
 */
#include "engine/app/ObjectPath.h"

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/app/ConsoleFormat.h"
#include "engine/core/CompilerQuirks.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"

namespace engine {
namespace {
struct Step {
  std::string_view name;
  int index = 0;
};

// The name is a view into the caller's text. "Mast[2]" has its bracket at 4 and a size of 7, so
// one character from position 5 is parsed, giving index 2. An empty step, a bare "[2]" and a
// negative index are refused.
bool ParseStep(std::string_view text, Step* step) {
  step->index = 0;
  const size_t open = text.find('[');
  if (open == std::string_view::npos) {
    step->name = text;
    return !text.empty();
  }
  if (text.back() != ']' || open == 0) return false;
  auto k = console::ParseInt(text.substr(open + 1, text.size() - open - 2));
  if (!k || *k < 0) return false;
  step->name = text.substr(0, open);
  step->index = *k;
  return true;
}
}  // namespace

Object* ResolvePath(const Scene& scene, std::string_view path, std::string* reason) {
  std::vector<Step> steps;
  size_t start = 0;
  // The <= lets an empty path or a trailing '/' yield one last empty step, which ParseStep
  // refuses; past this loop steps[0] therefore exists.
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    if (slash == std::string_view::npos) slash = path.size();
    Step s;
    if (!ParseStep(path.substr(start, slash - start), &s)) {
      *reason = "malformed path '" + std::string(path) + "'";
      return nullptr;
    }
    steps.push_back(s);
    start = slash + 1;
  }
  Object* current = nullptr;
  int seen = 0;
  scene.ForEachObject([&](Object& o) {
    // The walk goes on after a match, so the !current test keeps the first hit; seen counts name
    // matches alone.
    if (!current && o.name() == steps[0].name && seen++ == steps[0].index) current = &o;
  });
  std::string walked(steps[0].name);
  if (!current) {
    *reason = "no object '" + std::string(path.substr(0, path.find('/'))) + "'";
    return nullptr;
  }
  for (size_t i = 1; i < steps.size(); ++i) {
    Object* next = nullptr;
    int n = 0;
    for (const auto& c : current->children()) {
      if (c->name() == steps[i].name && n++ == steps[i].index) {
        next = c.get();
        break;
      }
    }
    if (!next) {
      *reason = "no child '" + std::string(steps[i].name) + "' under '" + walked + "'";
      return nullptr;
    }
    // walked keeps names without indices: a failed "Ship[1]/Mast/Flag" reports no 'Flag' under
    // 'Ship/Mast'.
    DOGWATCH_STRING_PREPEND_BEGIN
    walked += "/" + std::string(steps[i].name);
    DOGWATCH_STRING_PREPEND_END
    current = next;
  }
  return current;
}

std::string PathOf(const Object& object) {
  int rank = 0;
  bool found = false;
  object.scene().ForEachObject([&](Object& o) {
    if (found) return;
    if (&o == &object) {
      found = true;
    } else if (o.name() == object.name()) {
      // Counts namesakes met before the object itself, so the third "Crate" becomes "Crate[2]".
      ++rank;
    }
  });
  return object.name() + "[" + std::to_string(rank) + "]";
}

void ForEachObjectPath(const Scene& scene, const std::function<void(Object&, const std::string& path)>& visit) {
  // The keys only view the objects' names, so visit must not rename objects during the walk.
  std::unordered_map<std::string_view, int> seen;
  scene.ForEachObject([&](Object& o) {
    const int rank = seen[o.name()]++;
    visit(o, o.name() + "[" + std::to_string(rank) + "]");
  });
}

}  // namespace engine
