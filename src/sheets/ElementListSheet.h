#pragma once
// The list of one kind of the project's data elements with New, Edit and Delete: the Data
// menu's sheet for airflow elements, duct elements, species, schedules and the other kinds.
// What a kind's elements are, how they are made and edited, and whether one may be deleted is
// the kind's model; the sheet only shows the rows and passes the buttons on. Changes take effect
// at once, as the element sheets they open end with OK, so OK and Cancel both just close.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "sheets/Sheet.h"

namespace mz {

struct ElementRow {
  std::string name;
  std::string type;  // the element's model or kind; empty for kinds without types
  std::string description;
};

class ElementListModel {
 public:
  virtual ~ElementListModel() = default;
  // The elements in list order.
  virtual std::vector<ElementRow> rows() const = 0;
  // "New": the kind's chooser and sheet through the host; the row of the element made, or
  // nothing when the user cancelled.
  virtual std::optional<std::size_t> create(SheetHost& host) = 0;
  // "Edit": the element's sheet; the row it has afterwards (a new name moves it), or nothing
  // when the user cancelled.
  virtual std::optional<std::size_t> edit(SheetHost& host, std::size_t row) = 0;
  // Why the element may not be deleted ("Element X is used by path 3."), or nothing.
  virtual std::optional<std::string> deleteRefusal(std::size_t row) const = 0;
  virtual void remove(std::size_t row) = 0;
  // The question Delete asks before it removes the element.
  virtual std::string_view deleteQuestion() const { return "Delete the selected element(s)?"; }
};

// Field ids of the sheet.
namespace element_list {
inline constexpr std::string_view kElements = "elements";  // list of "name" rows
inline constexpr std::string_view kType = "type";          // read-only, the selected row's
inline constexpr std::string_view kDescription = "description";
inline constexpr std::string_view kNew = "new";
inline constexpr std::string_view kEdit = "edit";
inline constexpr std::string_view kDelete = "delete";
inline constexpr std::string_view kLibrary = "library";  // the library manager, when lent
}  // namespace element_list

class ElementListSheet final : public Sheet {
 public:
  ElementListSheet(ErrorReporter& reporter, std::string caption, std::string helpContext,
                   ElementListModel& model);

  // The selected row, if any.
  std::optional<std::size_t> selected() const { return selected_; }
  // The data and library manager of the list's kind; whether it changed the project. Unset, the
  // "Library..." button is disabled.
  void setLibrary(std::function<bool(SheetHost&)> library) { library_ = std::move(library); }

 private:
  bool commit() override { return true; }
  void update() override;
  bool pressNew();
  bool pressEdit();
  bool pressDelete();
  bool pressLibrary();
  void reload(std::optional<std::size_t> select);

  ElementListModel& model_;
  std::vector<ElementRow> rows_;
  std::optional<std::size_t> selected_;
  std::function<bool(SheetHost&)> library_;
};

}  // namespace mz
