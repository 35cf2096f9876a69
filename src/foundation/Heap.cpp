/*
 * Routes the program's notices, logging and tracked memory through a few cooperating types.
 * ErrorReporter turns a list of parts into message text, writes it with its caption and source
 * reference to the optional LogFile, and shows it through the UiPort. It counts severity 2 reports
 * and ends the program on severity 3 by way of endProgram. Heap hands out NamedBlocks, which are
 * zero-filled byte arrays whose sizes are added to the shared MemoryTotals when made and when
 * released. BlockPool carves 8-byte-rounded pieces from blocks it gets from the Heap, each piece
 * placed after the block's header bytes.
 */
#include "foundation/Heap.h"

#include <cstdlib>
#include <new>

#include "foundation/FilePath.h"
#include "foundation/Memory.h"

namespace mz {

// Any earlier file is closed first, so path_ is left empty when fopen fails and only ever names a
// file that is open.
bool LogFile::open(const std::filesystem::path& path) {
  close();
  file_.reset(std::fopen(path.c_str(), "w"));
  if (file_) path_ = path;
  return file_ != nullptr;
}

void LogFile::close() {
  file_.reset();
  path_.clear();
}

void LogFile::write(std::string_view text) {
  if (!file_) return;
  std::fwrite(text.data(), 1, text.size(), file_.get());
  // Flushing after every write puts each message on file before a fatal report can end the program
  // through std::exit.
  std::fflush(file_.get());
}

// Out-of-range severities are clamped rather than refused: -5 gives "NOTE" and 7 gives "FATAL".
std::string_view severityCaption(int severity) {
  static constexpr std::string_view kCaptions[] = {"NOTE", "WARNING", "ERROR", "FATAL"};
  if (severity < 0) severity = 0;
  if (severity > 3) severity = 3;
  return kCaptions[severity];
}

// The icon follows the caption's first letter: NOTE gives Information and WARNING gives Warning,
// while ERROR, FATAL and any other caption give Error.
MessageIcon captionIcon(std::string_view caption) {
  if (caption.starts_with('N')) return MessageIcon::Information;
  if (caption.starts_with('W')) return MessageIcon::Warning;
  return MessageIcon::Error;
}

// Only the name part that splitPath yields is kept, cut to 15 characters, so source references
// stay short.
std::string sourceBaseName(std::string_view path) {
  std::string name = splitPath(path).name;
  if (name.size() > 15) name.resize(15);
  return name;
}

ErrorReporter::ErrorReporter(UiPort& ui, LogFile* log) : ui_(ui), log_(log) {}

// The text starts with a blank, stops at the first empty part, is cut to 255 characters and ends
// in a line feed; {"Bad integer: ", "x1"} gives " Bad integer: x1\n".
std::string ErrorReporter::composeText(Parts parts) {
  std::string text = " ";
  for (std::string_view part : parts) {
    if (part.empty()) break;
    text += part;
    if (text.size() >= 255) break;
  }
  if (text.size() > 255) text.resize(255);
  text += '\n';
  return text;
}

int ErrorReporter::report(int severity, Parts parts, std::source_location where) {
  // A negative severity is a query and not a message: -1 returns the error count, and anything
  // below -1 first resets the count to zero.
  if (severity < 0) {
    if (severity < -1) errorCount_ = 0;
    return errorCount_;
  }
  // Only severity 2 is counted; values above 3 are handled as fatal.
  if (severity > 3) severity = 3;
  if (severity == 2) ++errorCount_;

  const std::string text = composeText(parts);
  const std::string reference =
      "(file " + sourceBaseName(where.file_name()) + ", line " + std::to_string(where.line()) + ")";
  const std::string_view caption = severityCaption(severity);
  if (log_) {
    log_->write(caption);
    log_->write("  " + reference + "\n");
    log_->write(text);
  }
  // In the box the location stands apart on its last line, after a blank line, so that it reads
  // as a reference to quote in a bug report rather than as part of the message.
  ui_.showMessage(caption, captionIcon(caption), text + "\n" + reference + "\n");
  // The program ends only after the message has been logged and shown.
  if (severity == 3) endProgram();
  return errorCount_;
}

int ErrorReporter::report(Severity severity, Parts parts, std::source_location where) {
  return report(static_cast<int>(severity), parts, where);
}

void ErrorReporter::fatal(Parts parts, std::source_location where) {
  report(Severity::Fatal, parts, where);
  endProgram();  // not reached; report ends the program
}

void ErrorReporter::endProgram() {
  // The optional fatal action runs before the exit with status 1.
  if (fatalAction_) fatalAction_();
  std::exit(1);
}

// These boxes are never logged or counted and never end the program; kinds above 2 are shown as
// ERROR, and negative kinds show nothing.
void ErrorReporter::showMessage(int kind, Parts parts) {
  if (kind < 0) return;
  const std::string_view caption = severityCaption(kind > 2 ? 2 : kind);
  ui_.showMessage(caption, captionIcon(caption), composeText(parts));
}

void ErrorReporter::logLine(int severity, std::string_view text) {
  if (severity < 0) severity = 0;
  if (severity > 3) severity = 3;
  if (log_) {
    std::string line(severityCaption(severity));
    line += ' ';
    line += text;
    line += '\n';
    log_->write(line);
  }
  // A fatal line ends the program even when there is no log to write it to.
  if (severity == 3) endProgram();
}

void ErrorReporter::logText(std::string_view text) {
  if (log_) log_->write(text);
}

bool ErrorReporter::askYesNo(std::string_view text) {
  return ui_.askYesNo(text);
}

Answer ErrorReporter::askYesNoCancel(std::string_view text) {
  return ui_.askYesNoCancel(text);
}

// The net figure is computed in long long, so freeing more than was allocated shows as a negative
// number.
std::string MemoryTotals::totalsLine(std::string_view label) const {
  return std::string(label) + ": " + std::to_string(allocated_) + " bytes allocated, " +
         std::to_string(freed_) + " freed, " +
         std::to_string(static_cast<long long>(allocated_) - static_cast<long long>(freed_)) +
         " net\n";
}

// ---- named memory ----

NamedBlock::NamedBlock(NamedBlock&& other) noexcept
    : bytes_(std::move(other.bytes_)),
      size_(other.size_),
      label_(std::move(other.label_)),
      totals_(other.totals_) {
  // The moved-from block keeps no size or totals, so its own release later counts nothing as
  // freed.
  other.size_ = 0;
  other.totals_ = nullptr;
}

NamedBlock& NamedBlock::operator=(NamedBlock&& other) noexcept {
  if (this != &other) {
    // The current contents are counted as freed before they are overwritten.
    release();
    bytes_ = std::move(other.bytes_);
    size_ = other.size_;
    label_ = std::move(other.label_);
    totals_ = other.totals_;
    other.size_ = 0;
    other.totals_ = nullptr;
  }
  return *this;
}

NamedBlock::~NamedBlock() {
  release();
}

void NamedBlock::release() {
  // Only a block that still holds bytes and has totals reports its size; size_ is reset so a
  // second release adds nothing.
  if (bytes_ && totals_) totals_->freed(size_);
  bytes_.reset();
  size_ = 0;
}

std::optional<NamedBlock> Heap::attempt(std::size_t size, std::string_view label) {
  // A zero-size request is treated as a fatal error.
  if (size == 0) reporter_.fatal({label, " too small to allocate"});
  // The size is counted as allocated before the limit check and before new, so the allocated total
  // also includes requests that were refused.
  totals_.allocated(size);
  if (size > kMaxRequest) return std::nullopt;
  NamedBlock block;
  // Nothrow new with () zero-fills the bytes and yields null on failure, which becomes nullopt
  // below.
  block.bytes_.reset(new (std::nothrow) std::byte[size]());
  if (!block.bytes_) return std::nullopt;
  block.size_ = size;
  block.label_ = std::string(label);
  block.totals_ = &totals_;
  return block;
}

NamedBlock Heap::alloc(std::size_t size, std::string_view label) {
  auto block = attempt(size, label);
  if (!block) {
    // The totals and the requested size are logged before the fatal report ends the program, so
    // the move below is only reached with a block.
    logTotals("alc_e");
    reporter_.logText("Attempting to allocate " + std::to_string(size) + " bytes\n");
    reporter_.fatal({"Insufficient memory to allocate: ", label});
  }
  return std::move(*block);
}

std::optional<NamedBlock> Heap::tryAlloc(std::size_t size, std::string_view label) {
  return attempt(size, label);
}

void Heap::logTotals(std::string_view label) {
  reporter_.logText(totals_.totalsLine(label));
}

BlockPool::BlockPool(Heap& heap, std::size_t blockSize, std::string_view label)
    : heap_(heap), blockSize_(blockSize < kHeaderSize + 8 ? kHeaderSize + 8 : blockSize) {
  addBlock(blockSize_, label);
}

void BlockPool::addBlock(std::size_t size, std::string_view label) {
  blocks_.push_back(heap_.alloc(size, label));
  // Free space in the newest block starts right after its header.
  freeOffset_ = kHeaderSize;
}

void* BlockPool::allocate(std::size_t size, std::string_view label) {
  // The size is rounded up to a multiple of 8, e.g. 13 becomes 16. A zero size yields the current
  // free position without advancing it.
  const std::size_t rounded = (size + 7) / 8 * 8;
  if (rounded > capacity()) {
    // An oversized request gets a block of its own, kept behind the newest so that the newest
    // block's free space stays in use.
    NamedBlock own = heap_.alloc(rounded + kHeaderSize, label);
    void* piece = own.data() + kHeaderSize;
    // Inserting before the last block keeps back() the block being filled, which the lines below
    // and addBlock rely on.
    blocks_.insert(blocks_.end() - 1, std::move(own));
    return piece;
  }
  // A piece that does not fit in the rest of the newest block starts a new one, and that remainder
  // stays unused.
  if (blockSize_ - freeOffset_ < rounded) addBlock(blockSize_, label);
  void* piece = blocks_.back().data() + freeOffset_;
  freeOffset_ += rounded;
  return piece;
}

}  // namespace mz
