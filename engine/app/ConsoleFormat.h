// How the scripting console writes and reads values: one line per answer, strings quoted with
// \n, \" and \\ escaped and other control characters as \xHH, floats in the shortest form that
// reads back exactly.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace engine::console {

std::string Quote(std::string_view text);
// The line with every control character (NUL, escape, a lone carriage return...) written as \xHH,
// so that an answer is always one line of plain text.
std::string EscapeControls(std::string_view line);
std::string FormatFloat(float value);
std::string FormatVec3(const glm::vec3& v);

// Strict parses: the whole token must be the number.
std::optional<int> ParseInt(std::string_view token);
std::optional<float> ParseFloat(std::string_view token);

// What FormatFloat and ParseFloat fall back on where the standard library's to_chars and
// from_chars take no floats: the same shortest text, and the same strictness.
std::string ShortestFloat(float value);
std::optional<float> StrictStrtof(std::string_view token);

struct Word {
  std::string text;
  bool quoted = false;  // written in double quotes: always a string
};
// Splits a command line into words; a double-quoted word may hold spaces and the escapes that
// Quote writes.
// Returns nullopt for an unterminated quote or a bad escape.
std::optional<std::vector<Word>> SplitWords(std::string_view line);

}  // namespace engine::console
