// The screenshot command in a run without a window.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/app/Console.h"
#include "engine/app/RenderCommands.h"
#include "support/Harness.h"

namespace {

TEST(RenderCommands, AHeadlessRunHasNoFrameToSave) {
  testing_support::Harness h;
  h.Load([](engine::Scene&) {});
  std::ostringstream out;
  engine::Console console(
      h.engine, [&] { h.Frames(1); }, out);
  // The null renderer is what makes the run headless for the command.
  engine::AddRenderCommands(console, nullptr);
  // The first line is well formed and fails only for want of a frame; the second lacks its file
  // name. The number in each error is the script line, so finding "error 2" also shows that the
  // script runs on after a failure.
  std::istringstream script("screenshot shot.png\nscreenshot\n");
  console.RunScript(script);
  EXPECT_TRUE(console.hadErrors());
  const std::string text = out.str();
  EXPECT_NE(text.find("error 1: no frame to save: this run is headless"), std::string::npos) << text;
  EXPECT_NE(text.find("error 2:"), std::string::npos) << "the file name is required: " << text;
}

}  // namespace
