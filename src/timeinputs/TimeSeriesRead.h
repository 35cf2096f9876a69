/*
 * Drives a RecordSequence over the body one data line at a time. Each line must hold exactly width
 * + 2 tokens, and its stamp must pass accept. Every value must then parse, and the caller's check
 * sees the parsed reals before append stores them. The first failure reports once and ends the
 * read.
 */
#pragma once
// The record loop shared by the weather and value file readers (included by TimeSeries.h).

#include <string>
#include <vector>

#include "foundation/Utils.h"
#include "timeinputs/DataText.h"

namespace mz {

template <typename Check>
bool readRecordLines(DataText& text, const DataFileHeader& header, TimeSeries& series,
                     Check&& check) {
  // The two leading tokens are the date and the time; the width values follow.
  const std::size_t items = series.width() + 2;
  std::vector<std::string_view> tokens(items);
  std::vector<double> values(series.width());
  RecordSequence sequence(header);
  while (!sequence.complete()) {
    const auto count = text.dataLine(tokens);
    if (!count) {
      text.errorAtEnd("The data end before the record of the last day at 24:00:00");
      return false;
    }
    if (*count != items) {
      // Example with width 3: a line of 4 tokens gives "Short record: 4 items where 5 are
      // expected", while a longer line is named only as "more than 5".
      std::string message = *count < items ? "Short record: " : "Record too long: ";
      message += *count > items ? "more than " + std::to_string(items) : std::to_string(*count);
      message += " items where ";
      message += std::to_string(items);
      message += " are expected";
      text.error(message);
      return false;
    }
    // Empty messages select accept's generic wording for the date and the time.
    const auto key = sequence.accept(text, tokens[0], tokens[1], "", "");
    if (!key) return false;
    for (std::size_t i = 0; i < values.size(); ++i) {
      const auto v = parseReal(tokens[i + 2]);
      if (!v) {
        std::string message(tokens[i + 2]);
        message += " is not a (valid) number";
        text.error(message);
        return false;
      }
      values[i] = *v;
    }
    // values is reused for every line; append copies the reals into the series.
    if (!check(std::span<const double>(values))) return false;
    series.append(sequence.day(), sequence.time(), *key, values);
  }
  return true;
}

}  // namespace mz
