// The training room, "TrainingRoom".
#pragma once

namespace engine {
class Scene;
}

namespace scenes {
void BuildTrainingScene(engine::Scene& scene);
}
