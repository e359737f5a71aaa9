// GCC 12's optimiser warns that prepending to a std::string ("x" + s, which libstdc++ turns into
// s.insert(0, "x")) may memcpy overlapping memory: -Wrestrict, reported inside libstdc++'s
// char_traits.h where the copy is inlined. It never does; the warning is a known false positive of
// GCC 12 (its bug 105329). DOGWATCH_STRING_PREPEND_BEGIN/END silence it around the one statement
// that prepends and nowhere else, and only on GCC 12: other compilers see nothing.
#pragma once

#if defined(__GNUC__) && !defined(__clang__) && __GNUC__ == 12
#define DOGWATCH_STRING_PREPEND_BEGIN \
  _Pragma("GCC diagnostic push") _Pragma("GCC diagnostic ignored \"-Wrestrict\"")
#define DOGWATCH_STRING_PREPEND_END _Pragma("GCC diagnostic pop")
#else
#define DOGWATCH_STRING_PREPEND_BEGIN
#define DOGWATCH_STRING_PREPEND_END
#endif
