/*
 * Attaching an obstacle asks its scene for the navigation world.
 */
#include "engine/nav/NavObstacle.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"

namespace engine {

void NavObstacle::OnAttach() { scene().System<NavWorld>(); }

}  // namespace engine
