// The scripting console: runs commands one a line and answers each on one line, so that tests
// and developers can drive the game headless. Modules add their own commands with Add().
#pragma once

#include <functional>
#include <iosfwd>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/app/ConsoleFormat.h"

namespace engine {

class Engine;
class Object;

class Console {
 public:
  using Args = std::vector<console::Word>;  // args[0] is the command word
  using Handler = std::function<void(Console&, const Args&)>;

  // `runFrame` runs one whole frame of the front end (input, engine frame, drawing, pacing).
  Console(Engine& engine, std::function<void()> runFrame, std::ostream& out);
  ~Console();

  void Add(std::string word, Handler handler);

  // Runs every line of a script; stops early when the game quits.
  void RunScript(std::istream& in);
  void RunLine(std::string_view line, int lineNumber);
  bool hadErrors() const { return errors_ > 0; }
  // The game quit before the script's end, leaving commands unrun (answered `quit LINE`).
  bool quitEarly() const { return quitEarly_; }

  // For command handlers.
  Engine& engine() { return engine_; }
  void Answer(const std::string& line);
  void Fail(const std::string& reason);  // answers `error LINE: REASON`
  void RunFrames(int count);
  // Runs frames until `seconds` of unscaled frame time have passed.
  void RunFor(float seconds);
  // The object a path names in the running scene, or nullptr after Fail().
  Object* Resolve(std::string_view path);
  // Argument helpers: each calls Fail() and returns false when the argument is missing or bad.
  bool ArgCount(const Args& args, size_t count);

 private:
  void AddCoreCommands();
  void FlushLog();

  Engine& engine_;
  std::function<void()> runFrame_;
  std::ostream& out_;
  std::map<std::string, Handler, std::less<>> commands_;
  int line_ = 0;
  int errors_ = 0;
  bool quitEarly_ = false;
  std::mutex logMutex_;
  std::vector<std::string> pendingLog_;  // log lines from any thread, printed on the main one
};

}  // namespace engine
