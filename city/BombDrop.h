// Placing a bomb: the next bomb of the pool (the shared index cycles through it) comes out at a
// spot and is armed. A bomb still out when the index comes back to it is simply taken again.
#pragma once

#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class Object;
}

// Returns the bomb placed, or nullptr when the pool has none to give.
engine::Object* DropBomb(const std::vector<engine::Object*>& bombs, const glm::vec3& at);
