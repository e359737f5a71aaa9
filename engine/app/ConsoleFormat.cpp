/*
 * Writes values as console text and parses such text back into values. Quote and SplitWords are a
 * pair: whatever Quote escapes, SplitWords unescapes to the same bytes. FormatFloat and ParseFloat
 * use to_chars and from_chars where the library offers them for floats, and ShortestFloat and
 * StrictStrtof where it doesn't. The functions keep no state, and the parsers report bad input as
 * nullopt.
 */
#include "engine/app/ConsoleFormat.h"

#include <charconv>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace engine::console {

namespace {
// The cast matters where char is signed: without it the bytes of UTF-8 letters, 0x80 and up, would
// be negative and count as controls.
bool IsControl(char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; }

void AppendHex(std::string& out, char c) {
  constexpr char kDigits[] = "0123456789abcdef";
  const auto b = static_cast<unsigned char>(c);
  out += "\\x";
  out += kDigits[b >> 4];
  out += kDigits[b & 15];
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}
}  // namespace

std::string Quote(std::string_view text) {
  std::string out = "\"";
  for (char c : text) {
    switch (c) {
      case '\n': out += "\\n"; break;
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      default:
        if (IsControl(c)) AppendHex(out, c);
        else out += c;
    }
  }
  out += '"';
  return out;
}

// Leaves quotes and backslashes alone, so text that has already been through Quote isn't escaped
// twice.
std::string EscapeControls(std::string_view line) {
  std::string out;
  out.reserve(line.size());
  for (char c : line) {
    if (IsControl(c)) AppendHex(out, c);
    else out += c;
  }
  return out;
}

// Expects a finite value: infinity and NaN print without the exponent that is taken apart below,
// so FormatFloat deals with them first.
std::string ShortestFloat(float value) {
  // The fewest significant digits that read back as the same float.
  char sci[32];
  // Nine significant digits identify any float, so the loop stops there without a test; 0.1f
  // already reads back from one, "1e-01".
  int digits = 1;
  for (; digits < 9; ++digits) {
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    if (std::strtof(sci, nullptr) == value) break;
  }
  std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
  // sci is "[-]d[.ddd]e[+-]XX": take the digits and the exponent apart.
  const std::string text = sci;
  const bool negative = text.front() == '-';
  const size_t e = text.find('e');
  std::string mantissa;
  for (size_t i = negative ? 1 : 0; i < e; ++i) {
    if (text[i] != '.') mantissa += text[i];
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const int exponent = std::atoi(text.c_str() + e + 1);
  const int n = static_cast<int>(mantissa.size());

  std::string fixed;
  // The significant digits end at or before the decimal point: 100000 has mantissa "1", exponent 5
  // and n 1.
  if (exponent >= n - 1) {
    // A whole number: of the equally short texts that read back, the one nearest the value, which
    // is its exact digits.
    char whole[64];
    std::snprintf(whole, sizeof whole, "%.0f", std::fabs(static_cast<double>(value)));
    fixed = whole;
  } else if (exponent >= 0) {
    // 12.5 has mantissa "125" and exponent 1, so the point goes after two digits.
    fixed = mantissa.substr(0, static_cast<size_t>(exponent) + 1) + "." + mantissa.substr(static_cast<size_t>(exponent) + 1);
  } else {
    // 0.05 has mantissa "5" and exponent -2, which puts one zero after the point.
    fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
  }
  char exp[16];
  std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
  std::string scientific(1, mantissa.front());
  if (n > 1) scientific.append(".").append(mantissa, 1);
  scientific.append(exp);
  std::string out = negative ? "-" : "";
  // A tie goes to the fixed form: 10000 stays as it is against 1e+04, while 100000 becomes 1e+05.
  out.append(scientific.size() < fixed.size() ? scientific : fixed);
  return out;
}

std::optional<float> StrictStrtof(std::string_view token) {
  // strtof also takes what from_chars refuses: leading blanks and hexadecimal.
  if (token.empty() || token.front() == ' ' || token.front() == '+' ||
      token.find_first_of("xX\t\n") != std::string_view::npos) {
    return std::nullopt;
  }
  const std::string text(token);
  char* end = nullptr;
  errno = 0;
  const float value = std::strtof(text.c_str(), &end);
  // The end test refuses trailing characters, as in "1.5s", and ERANGE a number too large for a
  // float.
  if (end != text.c_str() + text.size() || errno == ERANGE) return std::nullopt;
  return value;
}

std::string FormatFloat(float value) {
  if (value == 0.0f) return "0";  // also for -0
  if (std::isnan(value)) return "nan";
#if defined(__cpp_lib_to_chars)
  char buf[64];
  auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
  return ec == std::errc() ? std::string(buf, end) : std::string("nan");
#else
  // A standard library without floats in to_chars (the browser edition's): the same text.
  if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
  return ShortestFloat(value);
#endif
}

std::string FormatVec3(const glm::vec3& v) {
  return FormatFloat(v.x) + " " + FormatFloat(v.y) + " " + FormatFloat(v.z);
}

std::optional<int> ParseInt(std::string_view token) {
  // from_chars takes no plus sign, so one is dropped here; a value outside int's range or a
  // leftover character gives nullopt.
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
  int value = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  if (token.empty() || ec != std::errc() || end != token.data() + token.size()) return std::nullopt;
  return value;
}

std::optional<float> ParseFloat(std::string_view token) {
  if (!token.empty() && token.front() == '+') token.remove_prefix(1);
#if defined(__cpp_lib_to_chars)
  float value = 0;
  auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
  // from_chars also reads "inf" and "nan", which isfinite turns away.
  if (token.empty() || ec != std::errc() || end != token.data() + token.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
#else
  const std::optional<float> value = StrictStrtof(token);
  if (!value || !std::isfinite(*value)) return std::nullopt;
  return value;
#endif
}

std::optional<std::vector<Word>> SplitWords(std::string_view line) {
  std::vector<Word> words;
  size_t i = 0;
  while (i < line.size()) {
    if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
      ++i;
      continue;
    }
    std::string word;
    // Only a quote at the start of a word opens a string; in `a"b` it is an ordinary character.
    const bool quoted = line[i] == '"';
    if (quoted) {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c == '\\') {
          if (i >= line.size()) return std::nullopt;
          char e = line[i++];
          if (e == 'n') {
            word += '\n';
          } else if (e == '"' || e == '\\') {
            word += e;
          } else if (e == 'x' && i + 1 < line.size() && HexDigit(line[i]) >= 0 && HexDigit(line[i + 1]) >= 0) {
            // Two hex digits make one byte: \x41 gives 4 * 16 + 1 = 65, an 'A'.
            word += static_cast<char>(HexDigit(line[i]) * 16 + HexDigit(line[i + 1]));
            i += 2;
          } else {
            return std::nullopt;
          }
        } else {
          word += c;
        }
      }
      if (!closed) return std::nullopt;
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    // An empty pair of quotes still gives a word, with empty text and quoted set.
    words.push_back(Word{std::move(word), quoted});
  }
  return words;
}

}  // namespace engine::console
