#pragma once
// What every fuzz target shares: reporters whose messages are recorded instead of shown and
// whose fatal end aborts, and scratch files for the readers that take a path.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "foundation/Heap.h"
#include "ui/ScriptedUi.h"

namespace mz::fuzz {

// A fatal report would end the process with status 1, which the fuzzer takes for a clean exit;
// for any input a fatal end is a fault, so the reporter aborts loudly instead, after printing
// the messages shown.
void abortOnFatal(ErrorReporter& reporter, const ScriptedUi& ui);

// A fresh reporter per input, recording what it shows.
struct Recorder {
  Recorder() { abortOnFatal(reporter, ui); }
  ScriptedUi ui;
  ErrorReporter reporter{ui};
};

// Stops the run with a message, and the messages shown, when a reader or what follows it breaks
// a promise for this input.
[[noreturn]] void broken(const ScriptedUi& ui, std::string_view what);

// The bytes as the whole content of a file named `name` in this process's scratch folder;
// the path of that file.
std::filesystem::path scratchFile(std::string_view name, const std::uint8_t* data,
                                  std::size_t size);
// The path of a file named `name` in the scratch folder, which exists.
std::filesystem::path scratchPath(std::string_view name);

// A mutator for the line-based text files of the program, for LLVMFuzzerCustomMutator. Byte
// mutations seldom keep such a file readable past the first changed line; half of the time this
// works on whole lines and number tokens instead: a number becomes a boundary value (0, -1, the
// limits of 16- and 32-bit integers, ...) or a neighbour, a line is dropped, repeated, copied
// elsewhere or swapped with another. That makes a count 0 with its list gone, or a list longer
// than its count, one or two steps away. The other half is libFuzzer's own mutation.
std::size_t mutateText(std::uint8_t* data, std::size_t size, std::size_t maxSize, unsigned seed);

}  // namespace mz::fuzz
