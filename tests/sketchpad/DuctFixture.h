#pragma once
// The duct tests' fixture: a level's ducts as a picture, and the questions and notices asked.

#include <string>
#include <vector>

#include "SketchFixture.h"

namespace mz::test {

// One character per duct code, so that a level's ducts read as a picture:
//   - | runs, = ! the stored run cells 145 146, r 7 J L corners, # crossing,
//   ^ > v < segment icons, j u d b junctions 158-161, t T D terminals 162-164.
inline char ductChar(std::uint8_t code) {
  static const std::string kChars = "-|=!r7JL#..^>v<judbtTD";
  return code >= 143 && code <= 164 ? kChars[code - 143u] : code == 0 ? '.' : '?';
}

struct DuctSketch : SketchFixture {
  std::uint8_t duct(int r, int c) const { return pad.current().ducts.at(r, c); }
  std::int32_t number(int r, int c) const { return pad.current().paths.at(r, c); }
  // The ducts of rows 1 to rows - 2, one line each.
  std::string picture() const {
    std::string out;
    for (int r = 1; r <= pad.rows() - 2; ++r) {
      out += row(r);
      out += '\n';
    }
    return out;
  }
  std::string row(int r) const {
    std::string out;
    for (int c = 0; c < pad.columns(); ++c) out += ductChar(duct(r, c));
    return out;
  }
  std::vector<std::string> texts(UiEvent::Kind kind) const {
    std::vector<std::string> out;
    for (const UiEvent& e : diag.ui.eventsOf(kind)) out.push_back(e.text);
    return out;
  }
  std::vector<std::string> questions() const { return texts(UiEvent::Kind::YesNo); }
  // Notice texts, each checked to be a WARNING.
  std::vector<std::string> notices() const {
    for (const UiEvent& e : diag.ui.eventsOf(UiEvent::Kind::Message))
      EXPECT_EQ(e.caption, "WARNING") << e.text;
    return diag.messages();
  }
};

}  // namespace mz::test
