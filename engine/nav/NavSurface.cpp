/*
 * Attaching a surface asks its scene for the navigation world.
 */
#include "engine/nav/NavSurface.h"

#include "engine/core/Scene.h"
#include "engine/nav/NavWorld.h"

namespace engine {

void NavSurface::OnAttach() { scene().System<NavWorld>(); }

}  // namespace engine
