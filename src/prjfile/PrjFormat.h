#pragma once
// printf-style formatting of the project file's values, appended straight to the text. The
// numbers go through std::to_chars, which gives printf's digits in the "C" locale, so the file
// is the same byte for byte; a conversion it does not know is left to cformat. Writing a large
// project spends most of its time here, and vsnprintf with its locale switch was 70% of it.

#include <span>
#include <string>
#include <type_traits>

namespace mz {

// One argument, taken by its type (varargs promote the same way).
struct FormatArg {
  enum class Kind { Signed, Unsigned, Real, Text };
  Kind kind = Kind::Signed;
  long long i = 0;
  unsigned long long u = 0;
  double d = 0.0;
  const char* s = nullptr;

  template <class T>
  static FormatArg of(T v) {
    FormatArg a;
    if constexpr (std::is_floating_point_v<T>) {
      a.kind = Kind::Real;
      a.d = static_cast<double>(v);
    } else if constexpr (std::is_pointer_v<T>) {
      a.kind = Kind::Text;
      a.s = v;
    } else if constexpr (std::is_signed_v<T>) {
      a.kind = Kind::Signed;
      a.i = static_cast<long long>(v);
    } else {
      a.kind = Kind::Unsigned;
      a.u = static_cast<unsigned long long>(v);
    }
    return a;
  }
};

// Appends the formatted text and returns true; false, with `out` as it was, when the format uses
// a flag or conversion outside d i u c s e f g % with '-' and '0', widths and precisions
// (also '*'), or an argument of the wrong kind, or prints a value that is not finite.
bool appendFormatted(std::string& out, const char* format, std::span<const FormatArg> args);

}  // namespace mz
