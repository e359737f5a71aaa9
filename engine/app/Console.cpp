/*
 * Drives the running game from text lines: RunScript reads them, RunLine splits each into words
 * and hands them to the handler registered under the first word, and handlers reply through Answer
 * or Fail. Handlers that advance the game go through RunFrames or RunFor, which call the front
 * end's frame function and stop once the engine has been asked to quit. Log text arrives through a
 * sink into a mutex-guarded queue and is printed after each frame and before each answer, so the
 * output keeps the order of events. FormatField and SetField turn registered fields into words and
 * back for `get` and `set`.
 */
#include "engine/app/Console.h"

#include <istream>
#include <ostream>
#include <type_traits>

#include "engine/app/ObjectPath.h"
#include "engine/core/CompilerQuirks.h"
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/log/Log.h"
#include "engine/store/ProfileStore.h"
#include "engine/ui/Label.h"

namespace engine {

using console::FormatFloat;
using console::FormatVec3;
using console::Quote;

Console::Console(Engine& engine, std::function<void()> runFrame, std::ostream& out)
    : engine_(engine), runFrame_(std::move(runFrame)), out_(out) {
  // The sink only queues the text, since it can be called from other threads while out_ is written
  // on the main one.
  SetLogSink([this](std::string_view text) {
    std::lock_guard lock(logMutex_);
    pendingLog_.emplace_back(text);
  });
  AddCoreCommands();
}

// Detaches the sink before the last flush: the sink holds this console's `this`, so it must not
// stay installed once the console is gone.
Console::~Console() {
  SetLogSink({});
  FlushLog();
}

// A word registered twice keeps the later handler, so a module can replace a core command.
void Console::Add(std::string word, Handler handler) { commands_.insert_or_assign(std::move(word), std::move(handler)); }

void Console::FlushLog() {
  std::vector<std::string> lines;
  {
    // Swapped out under the lock and printed after it, so a thread that logs doesn't wait for the
    // output stream.
    std::lock_guard lock(logMutex_);
    lines.swap(pendingLog_);
  }
  for (const auto& l : lines) out_ << "log " << Quote(l) << '\n';
  out_.flush();
}

void Console::Answer(const std::string& line) {
  FlushLog();
  // Names and echoed words may hold any byte; an answer stays one printable line.
  out_ << console::EscapeControls(line) << '\n';
  out_.flush();
}

void Console::Fail(const std::string& reason) {
  ++errors_;
  Answer("error " + std::to_string(line_) + ": " + reason);
}

void Console::RunFrames(int count) {
  // The quit request is tested before each frame, so none runs after the game has quit; a count of
  // 0 runs none.
  for (int i = 0; i < count && !engine_.quitRequested(); ++i) {
    runFrame_();
    FlushLog();
  }
}

void Console::RunFor(float seconds) {
  double passed = 0.0;
  // The small allowance keeps rounding from adding a frame: with frames of 1/40 s, `wait 0.3` has
  // 12 frames adding up to 0.3000000045 against a float 0.3 of 0.3000000119, and without it a 13th
  // would run.
  while (passed + 1e-6 < seconds && !engine_.quitRequested()) {
    runFrame_();
    FlushLog();
    passed += engine_.time().unscaledDeltaTime();
  }
}

Object* Console::Resolve(std::string_view path) {
  Scene* scene = engine_.activeScene();
  if (!scene) {
    Fail("no scene is running");
    return nullptr;
  }
  std::string reason;
  Object* o = ResolvePath(*scene, path, &reason);
  if (!o) Fail(reason);
  return o;
}

// `count` includes the command word, which the message leaves out: with a count of 2, `tap` alone
// is told "tap takes 1 argument".
bool Console::ArgCount(const Args& args, size_t count) {
  if (args.size() == count) return true;
  Fail(args[0].text + " takes " + std::to_string(count - 1) + " argument" + (count == 2 ? "" : "s"));
  return false;
}

namespace {
// Whether a script line holds a command (not blank, not only a comment).
bool HoldsCommand(std::string_view line) {
  // The carriage return counts as blank, so an empty line of a file with CRLF endings holds no
  // command.
  const size_t first = line.find_first_not_of(" \t\r");
  return first != std::string_view::npos && line[first] != '#';
}
}  // namespace

void Console::RunScript(std::istream& in) {
  std::string line;
  int n = 0;
  // Quit is tested before getline, so the line after the quitting one is still unread for the
  // search below.
  while (!engine_.quitRequested() && std::getline(in, line)) {
    // Editors on some systems start a file with a byte-order mark; it is not part of the command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (n == 0 && line.starts_with(kByteOrderMark)) line.erase(0, kByteOrderMark.size());
    RunLine(line, ++n);
  }
  if (engine_.quitRequested()) {
    // The game quit (the back key on the menu) with commands still to come: say where, so that a
    // run that stopped short is not taken for a whole one.
    while (std::getline(in, line)) {
      // Blank and comment lines don't count: a game that quits on the last command has run the
      // whole script, and quitEarly_ stays false.
      if (HoldsCommand(line)) {
        quitEarly_ = true;
        break;
      }
    }
    if (quitEarly_) Answer("quit " + std::to_string(n));
  }
  FlushLog();
}

void Console::RunLine(std::string_view line, int lineNumber) {
  line_ = lineNumber;
  auto words = console::SplitWords(line);
  if (!words) {
    Fail("unterminated quote or bad escape");
    return;
  }
  // A word that starts with '#' (outside quotes) begins a comment.
  for (size_t i = 0; i < words->size(); ++i) {
    if (!(*words)[i].quoted && !(*words)[i].text.empty() && (*words)[i].text[0] == '#') {
      words->resize(i);
      break;
    }
  }
  if (words->empty()) return;
  auto it = commands_.find((*words)[0].text);
  // A quoted first word is text, never a command, even when it spells one.
  if (it == commands_.end() || (*words)[0].quoted) {
    Fail("unknown command '" + (*words)[0].text + "'");
    return;
  }
  it->second(*this, *words);
}

namespace {
std::string FormatRef(const Ref<Object>& ref) { return ref ? PathOf(*ref) : "none"; }

// Picks the text form by the field's type at compile time; the last branch is the list of
// references, written as its size and then a path or `none` for each, such as `2 PATH none`.
std::string FormatField(const FieldPtr& field) {
  return std::visit(
      [](auto* p) -> std::string {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, int>) return std::to_string(*p);
        else if constexpr (std::is_same_v<T, float>) return FormatFloat(*p);
        else if constexpr (std::is_same_v<T, bool>) return *p ? "true" : "false";
        else if constexpr (std::is_same_v<T, glm::vec3>) return FormatVec3(*p);
        else if constexpr (std::is_same_v<T, std::string>) return Quote(*p);
        else if constexpr (std::is_same_v<T, std::optional<std::string>>) return *p ? Quote(**p) : "none";
        else if constexpr (std::is_same_v<T, Ref<Object>>) return FormatRef(*p);
        else {
          std::string out = std::to_string(p->size());
          DOGWATCH_STRING_PREPEND_BEGIN
          for (const auto& r : *p) out += " " + FormatRef(r);
          DOGWATCH_STRING_PREPEND_END
          return out;
        }
      },
      field);
}

// Writes a field from the words after its name; returns a reason on failure.
std::string SetField(Console& c, const FieldPtr& field, const Console::Args& args) {
  // The words are `set`, the field's name and the values, so `set F 1 2 3` has five words and n is
  // 3.
  const size_t n = args.size() - 2;  // value words
  // Falls back to the name only to keep the reference valid when no value was given; the n != 1
  // test returns before it is read.
  const auto& v = args.size() > 2 ? args[2] : args[1];
  return std::visit(
      [&](auto* p) -> std::string {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, glm::vec3>) {
          if (n != 3) return "a vector takes three numbers";
          auto x = console::ParseFloat(args[2].text), y = console::ParseFloat(args[3].text),
               z = console::ParseFloat(args[4].text);
          // The three are parsed before the field is touched, so a bad one leaves the old vector
          // whole.
          if (!x || !y || !z) return "malformed number in a vector";
          *p = glm::vec3(*x, *y, *z);
          return {};
        } else if constexpr (std::is_same_v<T, std::vector<Ref<Object>>>) {
          return "a list cannot be set";
        } else {
          if (n != 1) return "set takes one value";
          if constexpr (std::is_same_v<T, int>) {
            auto x = console::ParseInt(v.text);
            // Quotes mark a string, so `"5"` is refused for a number.
            if (!x || v.quoted) return "malformed integer '" + v.text + "'";
            *p = *x;
          } else if constexpr (std::is_same_v<T, float>) {
            auto x = console::ParseFloat(v.text);
            if (!x || v.quoted) return "malformed number '" + v.text + "'";
            *p = *x;
          } else if constexpr (std::is_same_v<T, bool>) {
            if (v.quoted || (v.text != "true" && v.text != "false")) return "a boolean is true or false";
            *p = v.text == "true";
          } else if constexpr (std::is_same_v<T, std::string>) {
            *p = v.text;
          } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            // Only the bare word clears the value; `"none"` in quotes stores those four letters.
            if (!v.quoted && v.text == "none") *p = std::nullopt;
            else *p = v.text;
          } else if constexpr (std::is_same_v<T, Ref<Object>>) {
            if (!v.quoted && v.text == "none") {
              p->reset();
            } else {
              Scene* scene = c.engine().activeScene();
              std::string reason = "no scene is running";
              Object* o = scene ? ResolvePath(*scene, v.text, &reason) : nullptr;
              if (!o) return reason;
              *p = Ref<Object>(o);
            }
          }
          return {};
        }
      },
      field);
}
}  // namespace

void Console::AddCoreCommands() {
  Add("frames", [](Console& c, const Args& a) {
    if (!c.ArgCount(a, 2)) return;
    auto n = console::ParseInt(a[1].text);
    if (!n || *n < 0) return c.Fail("malformed frame count '" + a[1].text + "'");
    c.RunFrames(*n);
  });
  Add("wait", [](Console& c, const Args& a) {
    if (!c.ArgCount(a, 2)) return;
    auto s = console::ParseFloat(a[1].text);
    if (!s || *s < 0) return c.Fail("malformed number of seconds '" + a[1].text + "'");
    c.RunFor(*s);
  });
  Add("scene", [](Console& c, const Args& a) {
    if (!c.ArgCount(a, 1)) return;
    Scene* s = c.engine().activeScene();
    c.Answer("scene " + (s ? s->name() : std::string("none")));
  });
  Add("text", [](Console& c, const Args& a) {
    if (!c.ArgCount(a, 2)) return;
    Object* o = c.Resolve(a[1].text);
    if (!o) return;
    const Label* label = o->GetComponent<Label>();
    if (!label) return c.Fail("'" + a[1].text + "' has no text");
    c.Answer("text " + a[1].text + " " + Quote(label->text()));
  });
  Add("active", [](Console& c, const Args& a) {
    if (!c.ArgCount(a, 2)) return;
    if (Object* o = c.Resolve(a[1].text)) c.Answer("active " + a[1].text + (o->activeSelf() ? " 1" : " 0"));
  });
  Add("tag", [](Console& c, const Args& a) {
    if (!c.ArgCount(a, 2)) return;
    if (Object* o = c.Resolve(a[1].text)) c.Answer("tag " + a[1].text + " " + Quote(o->tag()));
  });
  Add("pos", [](Console& c, const Args& a) {
    if (!c.ArgCount(a, 2)) return;
    if (Object* o = c.Resolve(a[1].text)) c.Answer("pos " + a[1].text + " " + FormatVec3(o->transform().position()));
  });
  Add("find", [](Console& c, const Args& a) {
    if (!c.ArgCount(a, 3)) return;
    const std::string& kind = a[1].text;
    const std::string& what = a[2].text;
    if (kind != "tag" && kind != "name") return c.Fail("find takes 'tag' or 'name'");
    Scene* s = c.engine().activeScene();
    if (!s) return c.Fail("no scene is running");
    std::vector<std::string> found;
    ForEachObjectPath(*s, [&](Object& o, const std::string& path) {
      if (!o.activeInHierarchy()) return;
      // Tags must match whole, names by any part: `find name og` finds "Dog", and the case of
      // letters matters.
      const bool match = kind == "tag" ? o.tag() == what : o.name().find(what) != std::string::npos;
      if (match) found.push_back(path);
    });
    for (const auto& p : found) c.Answer("find " + p);
    // The closing line comes even when nothing matched, so a reader knows where the list stops.
    c.Answer("find end");
  });
  Add("get", [](Console& c, const Args& a) {
    if (!c.ArgCount(a, 2)) return;
    // TimeScale belongs to the engine's clock and not to the field table, so `get` and `set` test
    // for it before the lookup.
    if (a[1].text == "TimeScale") return c.Answer("get TimeScale " + FormatFloat(c.engine().time().timeScale()));
    const FieldPtr* f = c.engine().fields().Find(a[1].text);
    if (!f) return c.Fail("unknown field '" + a[1].text + "'");
    c.Answer("get " + a[1].text + " " + FormatField(*f));
  });
  Add("set", [](Console& c, const Args& a) {
    if (a.size() < 3) return c.Fail("set takes a field and a value");
    if (a[1].text == "TimeScale") {
      auto v = a.size() == 3 ? console::ParseFloat(a[2].text) : std::nullopt;
      if (!v || *v < 0) return c.Fail("malformed time scale");
      c.engine().time().setTimeScale(*v);
      return;
    }
    const FieldPtr* f = c.engine().fields().Find(a[1].text);
    if (!f) return c.Fail("unknown field '" + a[1].text + "'");
    if (std::string reason = SetField(c, *f, a); !reason.empty()) c.Fail(reason);
  });
  Add("pref", [](Console& c, const Args& a) {
    ProfileStore& store = c.engine().store();
    if (a.size() == 2) {
      const std::string& key = a[1].text;
      // The kind is asked first, so the defaults handed to the getters don't pass for stored
      // values: a key without one is answered `missing`.
      switch (store.KindOf(key)) {
        case ProfileStore::Kind::Int: return c.Answer("pref " + key + " " + std::to_string(store.GetInt(key, 0)));
        case ProfileStore::Kind::String: return c.Answer("pref " + key + " " + Quote(store.GetString(key, "")));
        case ProfileStore::Kind::Missing: return c.Answer("pref " + key + " missing");
      }
      return;
    }
    if (a.size() != 4 || a[2].text != "=" || a[2].quoted) return c.Fail("pref takes KEY or KEY = VALUE");
    // Quotes choose the stored kind: `pref k = "5"` stores text and `pref k = 5` an integer.
    if (a[3].quoted) return store.SetString(a[1].text, a[3].text);
    auto v = console::ParseInt(a[3].text);
    if (!v) return c.Fail("malformed integer '" + a[3].text + "' (quote a text value)");
    store.SetInt(a[1].text, *v);
  });
}

}  // namespace engine
