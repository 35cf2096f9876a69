/*
 * Implements appendFormatted with a single pass over the format. A Formatter copies literal text
 * and "%%" as it goes. For each conversion it parses the flags, width, precision and length
 * letters into a Conversion, takes the next FormatArg in order, and appends the value through
 * std::to_chars, padded by appendPadded. Any step that cannot match printf's output returns false
 * and stops the pass. run also fails when arguments are left over. appendFormatted then cuts `out`
 * back to its size before the call, so a failed format leaves no partial text.
 */
#include "prjfile/PrjFormat.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>

namespace mz {

namespace {

// One parsed conversion. A precision of -1 means none was given, longs counts the 'l' letters and
// size records a 'z'. conversion holds the letter itself, or 0 when the format ended first.
struct Conversion {
  bool left = false, zero = false;
  int width = 0;
  int precision = -1;  // none
  int longs = 0;       // 'l' count
  bool size = false;   // 'z'
  char conversion = 0;
};

// Pads `body` (its sign first, when zero padding) to the width.
void appendPadded(std::string& out, const Conversion& conv, std::string_view body, bool numeric) {
  // The '-' flag wins over '0'. With zero padding the sign stays in front: "-42" at width 6 gives
  // "-00042", while plain padding gives "   -42".
  const std::size_t width = conv.width > 0 ? std::size_t(conv.width) : 0;
  if (body.size() >= width) {
    out.append(body);
    return;
  }
  const std::size_t fill = width - body.size();
  if (conv.left) {
    out.append(body);
    out.append(fill, ' ');
  } else if (conv.zero && numeric) {
    if (!body.empty() && (body.front() == '-' || body.front() == '+')) {
      out.push_back(body.front());
      body.remove_prefix(1);
    }
    out.append(fill, '0');
    out.append(body);
  } else {
    out.append(fill, ' ');
    out.append(body);
  }
}

class Formatter {
 public:
  Formatter(std::string& out, std::span<const FormatArg> args) : out_(out), args_(args) {}

  bool run(const char* format) {
    const char* p = format;
    while (*p) {
      const char* percent = std::strchr(p, '%');
      if (!percent) {
        out_.append(p);
        break;
      }
      out_.append(p, std::size_t(percent - p));
      p = percent + 1;
      if (*p == '%') {
        out_.push_back('%');
        ++p;
        continue;
      }
      Conversion conv;
      if (!parse(p, conv) || !convert(conv)) return false;
    }
    return next_ == args_.size();
  }

 private:
  const FormatArg* take() { return next_ < args_.size() ? &args_[next_++] : nullptr; }

  // An int argument of '*'.
  bool takeInt(int& value) {
    const FormatArg* a = take();
    // A '*' value must come from a signed argument in int range; any other argument fails the
    // whole format.
    if (!a || a->kind != FormatArg::Kind::Signed || a->i < INT_MIN || a->i > INT_MAX) return false;
    value = int(a->i);
    return true;
  }

  bool parse(const char*& p, Conversion& conv) {
    for (;; ++p) {
      if (*p == '-')
        conv.left = true;
      else if (*p == '0')
        conv.zero = true;
      else
        break;
    }
    if (*p == '*') {
      ++p;
      if (!takeInt(conv.width)) return false;
      // A negative '*' width means left-justify with its magnitude. INT_MIN has no positive int,
      // so it becomes INT_MAX, which the width check on return then refuses.
      if (conv.width < 0) {
        conv.left = true;
        conv.width = conv.width == INT_MIN ? INT_MAX : -conv.width;
      }
    } else {
      for (; *p >= '0' && *p <= '9'; ++p) {
        // Checked before each digit is added, so the width stays far below int overflow; a width
        // that ends above 100000 is refused by the return below.
        if (conv.width > 100000) return false;
        conv.width = conv.width * 10 + (*p - '0');
      }
    }
    if (*p == '.') {
      ++p;
      if (*p == '*') {
        ++p;
        if (!takeInt(conv.precision)) return false;
        // A negative '*' precision counts as none, as in printf.
        if (conv.precision < 0) conv.precision = -1;
      } else {
        // A '.' followed by no digits is precision 0.
        conv.precision = 0;
        for (; *p >= '0' && *p <= '9'; ++p) {
          if (conv.precision > 100000) return false;
          conv.precision = conv.precision * 10 + (*p - '0');
        }
      }
    }
    // Only 'l' and 'z' are taken as length letters. Any other letter, such as 'h', becomes the
    // conversion letter and fails in convert.
    for (; *p == 'l' || *p == 'z'; ++p) (*p == 'l' ? ++conv.longs : conv.size = true);
    conv.conversion = *p;
    // At the end of the format the conversion stays 0, and p is not moved past the terminator, so
    // run's loop ends there.
    if (*p) ++p;
    return conv.width <= 100000;
  }

  bool convert(const Conversion& conv) {
    switch (conv.conversion) {
      case 'd':
      case 'i':
        return integer(conv, true);
      case 'u':
        return integer(conv, false);
      case 'c': {
        const FormatArg* a = take();
        // The '0' flag and real or text arguments are refused; a signed or unsigned argument is
        // cut to char.
        if (!a || conv.zero || a->kind == FormatArg::Kind::Real || a->kind == FormatArg::Kind::Text)
          return false;
        const char c = char(a->kind == FormatArg::Kind::Signed ? a->i : (long long)a->u);
        appendPadded(out_, conv, std::string_view(&c, 1), false);
        return true;
      }
      case 's': {
        const FormatArg* a = take();
        if (!a || conv.zero || a->kind != FormatArg::Kind::Text || !a->s) return false;
        std::size_t length = 0;
        if (conv.precision < 0) {
          length = std::strlen(a->s);
        } else {
          // At most `precision` characters, and none past a terminating zero.
          const void* zero = std::memchr(a->s, 0, std::size_t(conv.precision));
          length = zero ? std::size_t(static_cast<const char*>(zero) - a->s)
                        : std::size_t(conv.precision);
        }
        appendPadded(out_, conv, std::string_view(a->s, length), false);
        return true;
      }
      case 'e':
        return real(conv, std::chars_format::scientific);
      case 'f':
        return real(conv, std::chars_format::fixed);
      case 'g':
        return real(conv, std::chars_format::general);
      default:
        return false;
    }
  }

  bool integer(const Conversion& conv, bool isSigned) {
    const FormatArg* a = take();
    // A precision with an integer conversion is refused, as is an unsigned value above LLONG_MAX,
    // so either falls back to the caller.
    if (!a || conv.precision >= 0) return false;
    long long value = 0;
    if (a->kind == FormatArg::Kind::Signed) {
      value = a->i;
    } else if (a->kind == FormatArg::Kind::Unsigned) {
      if (a->u > (unsigned long long)LLONG_MAX) return false;
      value = (long long)a->u;
    } else {
      return false;
    }
    // Without 'l' or 'z' the argument is an int or an unsigned int.
    if (conv.longs == 0 && !conv.size) {
      // E.g. "%d" with 3000000000 or "%u" with -1 fails here; with 'l' or 'z' a negative value
      // still fails for 'u' on the next check.
      if (isSigned ? (value < INT_MIN || value > INT_MAX) : (value < 0 || value > UINT_MAX))
        return false;
    }
    if (!isSigned && value < 0) return false;
    char buffer[32];
    char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    appendPadded(out_, conv, std::string_view(buffer, std::size_t(end - buffer)), true);
    return true;
  }

  bool real(const Conversion& conv, std::chars_format form) {
    const FormatArg* a = take();
    // Only a finite real argument with at most one 'l' is taken.
    if (!a || a->kind != FormatArg::Kind::Real || !std::isfinite(a->d) || conv.longs > 1)
      return false;
    // Precision defaults to 6 as in printf and is capped at 60. A result that does not fit the
    // 400-byte buffer makes to_chars report an error, and the format fails.
    const int precision = conv.precision < 0 ? 6 : conv.precision;
    if (precision > 60) return false;
    char buffer[400];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, a->d, form, precision);
    if (ec != std::errc()) return false;
    appendPadded(out_, conv, std::string_view(buffer, std::size_t(end - buffer)), true);
    return true;
  }

  std::string& out_;
  std::span<const FormatArg> args_;
  std::size_t next_ = 0;
};

}  // namespace

bool appendFormatted(std::string& out, const char* format, std::span<const FormatArg> args) {
  const std::size_t before = out.size();
  if (Formatter(out, args).run(format)) return true;
  out.resize(before);
  return false;
}

}  // namespace mz
