// The title screen the program starts in.
#pragma once

namespace engine {
class Scene;
}

namespace scenes {
void BuildStartScene(engine::Scene& scene);
}
