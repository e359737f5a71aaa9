// The dog's own completion test: when a dog's skill empties the last objective count, the
// mission is won on the spot and the result screen loads at once, with no result text, no
// wait and no full-screen ad. It looks only at the four counts, not at the timer or an earlier
// result.
#pragma once

namespace engine {
class SceneManager;
}

// True when all four counts are 0; "Result" has then been asked to load.
bool DogCompletionTest(engine::SceneManager& scenes);
