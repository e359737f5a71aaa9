// Checks for the browser edition's test programs, which run under node without GoogleTest: a
// failed check prints where, what and the case it was in; the program exits with the number of
// failures.
#pragma once

#include <cstdio>
#include <string>

namespace testing_support {

inline int& WebCheckFailures() {
  static int failures = 0;
  return failures;
}

inline void WebCheckFailed(const char* file, int line, const char* what, const std::string& context) {
  std::printf("%s:%d: failed: %s%s%s\n", file, line, what, context.empty() ? "" : " -- ", context.c_str());
  ++WebCheckFailures();
}

}  // namespace testing_support

// WEB_CHECK(condition) or WEB_CHECK(condition, "what case")
#define WEB_CHECK(condition, ...) \
  ((condition) ? (void)0 : testing_support::WebCheckFailed(__FILE__, __LINE__, #condition, std::string(__VA_ARGS__)))
