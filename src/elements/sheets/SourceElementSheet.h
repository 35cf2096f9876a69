#pragma once
// What every source/sink element sheet shares: the name, description, model and equation, and
// the OK that checks the name and writes the copy back. The model sheets add the species choice
// and their values; the super element adds its sub-elements.

#include <string>

#include "elements/sheets/SourceSheet.h"

namespace mz {

class SourceElementSheet : public Sheet {
 public:
  SourceElementSheet(SourceSheetContext& context, SourceElement& element);

  const SourceElement& work() const { return work_; }

 protected:
  Page& mainPage() { return *main_; }
  SourceSheetContext& context() { return context_; }
  SourceElement& workCopy() { return work_; }
  template <class T>
  T& data() {
    return std::get<T>(work_.typeData);
  }

  // The model's own checks on OK, after the name; false (after its notice) keeps the sheet open.
  virtual bool prepare() { return true; }
  bool commit() override;

 private:
  SourceSheetContext& context_;
  SourceElement& target_;
  SourceElement work_;
  Page* main_;
};

// The super source/sink sheet.
std::unique_ptr<Sheet> makeSuperSourceSheet(SourceSheetContext& context, SourceElement& element);

}  // namespace mz
