/*
 * Answers how often each sound of the running scene has been requested, counting afresh at every
 * call, and fails the line when no scene is active.
 */
#include "engine/app/AudioCommands.h"

#include "engine/app/Console.h"
#include "engine/audio/SoundLog.h"
#include "engine/core/Engine.h"

namespace engine {

void AddAudioCommands(Console& console) {
  console.Add("sounds", [](Console& c, const Console::Args& a) {
    if (!c.ArgCount(a, 1)) return;
    const Scene* scene = c.engine().activeScene();
    if (!scene) return c.Fail("no scene is running");
    for (const SoundCount& s : CountSounds(*scene)) c.Answer("sounds " + s.path + " " + std::to_string(s.count));
    c.Answer("sounds end");
  });
}

}  // namespace engine
