// Console paths to scene objects: steps joined by '/'. The first step names an object anywhere in
// the scene, each later step a child of the one before; `NAME[K]` is the K-th match (from 0) in
// scene order, a bare NAME is NAME[0]. Inactive objects count.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;
class Scene;

// Nullptr with a reason when nothing matches or the path is malformed.
Object* ResolvePath(const Scene& scene, std::string_view path, std::string* reason);
// The one-step path of an object: NAME[K], K its rank among the objects of that name.
std::string PathOf(const Object& object);
// Every object of the scene in scene order with its one-step path, in one pass over the scene
// (PathOf for each object would walk the scene once per object).
void ForEachObjectPath(const Scene& scene, const std::function<void(Object&, const std::string& path)>& visit);

}  // namespace engine
