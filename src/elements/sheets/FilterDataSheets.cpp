/*
 * Builds the constant, particle and gaseous filter data sheets, each editing a copy of the data
 * that is written back only when its accept check passes on OK. DataSheet holds the copy and does
 * the write-back. PointListEditor holds the point list, its entry fields, Add, Delete and the
 * chart over a points vector that the sheet can swap. The particle sheet binds the editor to one
 * vector. The gaseous sheet re-points it at the chosen species' vector on each update.
 * makeFilterDataSheet picks a sheet by filter type and gives nothing when the data holds another
 * type's alternative.
 */
#include "elements/sheets/FilterDataSheets.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "chart/Chart.h"
#include "elements/models/FilterPhysics.h"
#include "elements/sheets/FilterCharts.h"
#include "elements/sheets/PointFields.h"
#include "elements/sheets/SplineEditor.h"
#include "foundation/Formats.h"
#include "foundation/Heap.h"
#include "model/Project.h"
#include "sheets/ValueFields.h"
#include "units/Units.h"

namespace mz {

namespace fd = filter_data;

namespace {

// The ranges the entry fields accept for efficiency, particle size and relative loading.
constexpr FieldBounds kEfficiencyBounds{-1e-10, 1.0};
constexpr FieldBounds kSizeBounds{1e-11, 0.0100001};
constexpr FieldBounds kLoadingBounds{-1e-6};

// The position that keeps entries in the order of their species' names.
template <class Entry>
std::size_t namePosition(const std::vector<Entry>& entries, const Project& project,
                         std::string_view name) {
  // Returns the index of the first entry whose species name sorts after `name`, so equal names go
  // after the ones already there, and entries whose species is missing are passed over. For CO2,
  // O3, inserting NO2 gives 1.
  std::size_t i = 0;
  while (i < entries.size()) {
    const Species* s = project.species.find(entries[i].species);
    if (s && std::string_view(s->name) > name) break;
    ++i;
  }
  return i;
}

std::string speciesName(const Project& project, Ref<Species> ref) {
  const Species* s = project.species.find(ref);
  return s ? s->name : std::string("?");
}

// The project's contaminants, gases only when asked.
std::vector<Ref<Species>> contaminantsOf(const Project& project, bool gasesOnly) {
  std::vector<Ref<Species>> out;
  for (Ref<Species> ref : project.contaminants) {
    const Species* s = project.species.find(ref);
    // A contaminant counts as a gas only when both its mdiam and its edens are exactly 0.
    if (s && (!gasesOnly || (s->mdiam == 0.0f && s->edens == 0.0f))) out.push_back(ref);
  }
  return out;
}

// The species choice over `offered`, the chosen one kept in `chosen`.
void bindSpeciesChoice(Field& field, const Project& project,
                       const std::vector<Ref<Species>>& offered, Ref<Species>& chosen,
                       std::function<void()> afterChoice) {
  // Both lambdas hold references to `project`, `offered` and `chosen`, so these must outlive the
  // field, which is why the sheets keep them as members. show rebuilds the labels on each call and
  // selects nothing when `chosen` is not offered.
  field.show = [&project, &offered, &chosen](Field& f) {
    f.choices.clear();
    f.selected = -1;
    for (std::size_t i = 0; i < offered.size(); ++i) {
      f.choices.push_back(speciesName(project, offered[i]));
      if (offered[i] == chosen) f.selected = static_cast<int>(i);
    }
  };
  field.onChoose = [&offered, &chosen, after = std::move(afterChoice)](Field& f, int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= offered.size()) return false;
    chosen = offered[static_cast<std::size_t>(index)];
    f.selected = index;
    after();
    return true;
  };
}

// The point list with its entry fields, "Add" and "Delete", over a list of points that the
// sheet may switch (the gaseous sheet's species).
class PointListEditor {
 public:
  struct Layout {
    std::string xLabel;
    std::string_view xId;
    UnitType xType;
    FieldBounds xBounds;
    std::string addCaption;
    // Particle points use 3 here and gaseous ones 4, the same minimums the OK checks ask for.
    std::size_t deleteAbove;  // Delete is enabled with more points than this
  };

  // The fields are appended in this order: list, x, efficiency, Add, Delete, chart. The x field
  // stays bound to `xUnit`, so a unit change there changes the sheet's data. Add gets no handler
  // here; each sheet sets one that chooses the vector passed to place.
  PointListEditor(UnitConverter& units, Page& page, const Layout& layout, std::int16_t& xUnit)
      : units_(units), layout_(layout), xUnit_(xUnit) {
    list_ = &appendField(page, std::string(fd::kPoints), "Data points:", FieldKind::List);
    list_->columns = true;
    // Choosing a row copies that point into the entry fields, so Add then replaces it unless its
    // size is edited.
    list_->onChoose = [this](Field&, int index) {
      if (!points_ || index < 0 || static_cast<std::size_t>(index) >= points_->size()) return false;
      selected_ = index;
      entry_ = (*points_)[static_cast<std::size_t>(index)];
      return true;
    };
    Field& x = appendField(page, std::string(layout_.xId), layout_.xLabel, FieldKind::Real);
    bindReal(x, units_, entry_.x, layout_.xType, xUnit_, layout_.xBounds);
    Field& e = appendField(page, std::string(fd::kEfficiency), "Efficiency:", FieldKind::Real);
    bindReal(e, units_, entry_.efficiency, UnitType::Dimensionless, efficiencyUnit_,
             kEfficiencyBounds);
    add_ = &appendField(page, std::string(fd::kAdd), "", FieldKind::Button);
    add_->text = layout_.addCaption;
    delete_ = &appendField(page, std::string(fd::kDelete), "", FieldKind::Button);
    delete_->text = "Delete";
    delete_->onPress = [this](Field&) { return remove(); };
    chart_ = &appendField(page, std::string(fd::kChart), "", FieldKind::Chart);
    fields_ = {&x, &e};
  }

  // The points worked on; nothing: none yet (the first Add makes them through `onAdd`).
  void edit(std::vector<EfficiencyPoint>* points) {
    // A different vector drops the selection, since its index would point into the old list.
    if (points != points_) selected_ = -1;
    points_ = points;
  }
  Field& addButton() { return *add_; }

  // The entered point into `points`: it replaces a point of the same size (or one that does not
  // differ from it relatively), else it is added; the points are kept in increasing order.
  bool place(std::vector<EfficiencyPoint>& points) {
    // The list is full at kFilterPoints, and the entry is then refused without any change.
    if (points.size() >= kFilterPoints) return false;
    std::size_t at = 0;
    while (at < points.size() && differsRelatively(points[at].x, entry_.x)) ++at;
    if (at == points.size())
      points.push_back(entry_);
    else
      points[at] = entry_;
    std::stable_sort(points.begin(), points.end(),
                     [](const EfficiencyPoint& a, const EfficiencyPoint& b) { return a.x < b.x; });
    for (std::size_t i = 0; i < points.size(); ++i)
      if (points[i].x == entry_.x) selected_ = static_cast<int>(i);
    // Pointing at `points` lets a gaseous species' first Add switch the editor onto the list it
    // just created.
    points_ = &points;
    return true;
  }

  // The list and the chart again, the buttons' rules.
  void refresh(const std::shared_ptr<chart::Chart>& drawn) {
    list_->choices.clear();
    if (points_)
      for (const EfficiencyPoint& p : *points_)
        list_->choices.push_back(cformat("%10.3e %30.3f",
                                         displayValue(units_, p.x, layout_.xType, xUnit_),
                                         static_cast<double>(p.efficiency)));
    list_->selected = selected_;
    for (Field* f : fields_) f->show(*f);
    const std::size_t count = points_ ? points_->size() : 0;
    add_->enabled = count < kFilterPoints;
    // Delete stays off at or below deleteAbove points; for example, a particle list of 3 cannot
    // shrink.
    delete_->enabled = count > layout_.deleteAbove && selected_ >= 0;
    chart_->chart = drawn;
  }

 private:
  bool remove() {
    if (!points_ || points_->size() <= layout_.deleteAbove || selected_ < 0 ||
        static_cast<std::size_t>(selected_) >= points_->size())
      return false;
    points_->erase(points_->begin() + selected_);
    selected_ = -1;
    return true;
  }

  UnitConverter& units_;
  Layout layout_;
  std::int16_t& xUnit_;
  std::int16_t efficiencyUnit_ = 0;
  EfficiencyPoint entry_;
  std::vector<EfficiencyPoint>* points_ = nullptr;
  int selected_ = -1;
  Field* list_;
  Field* add_;
  Field* delete_;
  Field* chart_;
  std::vector<Field*> fields_;
};

// The sheets' shared part: the copy of the data and OK writing it back.
template <class Data>
class DataSheet : public Sheet {
 public:
  // The copy starts from the target when the target already holds this sheet's type and from
  // defaults otherwise. page_ is made here so that members built after it can add fields to it.
  DataSheet(FilterSheetContext& context, FilterData& target, std::string caption)
      : Sheet(context.reporter, std::move(caption), "filter_data"),
        context_(context),
        target_(target),
        work_(std::holds_alternative<Data>(target) ? std::get<Data>(target) : Data{}),
        page_(&addPage("Data")) {}

 protected:
  virtual bool accept() = 0;
  // The target changes only after accept passes, so a refused OK leaves the caller's data as it
  // was.
  bool commit() override {
    if (!accept()) return false;
    target_ = work_;
    return true;
  }

  FilterSheetContext& context_;
  FilterData& target_;
  Data work_;
  Page* page_;
};

// ---- "Constant Efficiency Filter Data" ----

class ConstantDataSheet final : public DataSheet<ConstantEfficiencyData> {
 public:
  // Every contaminant is offered, and the first one is preselected when there is any.
  ConstantDataSheet(FilterSheetContext& context, FilterData& data)
      : DataSheet(context, data, "Constant Efficiency Filter Data"),
        offered_(contaminantsOf(context.project, false)) {
    if (!offered_.empty()) chosen_ = offered_.front();
    Field& entries = addField(*page_, std::string(fd::kEntries),
                              "Species                    Efficiency", FieldKind::List);
    entries.columns = true;
    entries.show = [this](Field& f) {
      f.choices.clear();
      for (const SpeciesEfficiency& e : work_.species)
        f.choices.push_back(cformat("%16s  %s", speciesName(context_.project, e.species).c_str(),
                                    formatFloat(e.efficiency, 10).c_str()));
      f.selected = selected_;
    };
    // Selecting a row loads its species and efficiency into the entry fields for Replace.
    entries.onChoose = [this](Field& f, int index) {
      if (index < 0 || static_cast<std::size_t>(index) >= work_.species.size()) return false;
      selected_ = f.selected = index;
      chosen_ = work_.species[static_cast<std::size_t>(index)].species;
      efficiency_ = work_.species[static_cast<std::size_t>(index)].efficiency;
      showAll();
      return true;
    };
    Field& species = addField(*page_, std::string(fd::kSpecies), "Species:", FieldKind::Choice);
    bindSpeciesChoice(species, context_.project, offered_, chosen_, [] {});
    Field& efficiency =
        addField(*page_, std::string(fd::kEfficiency), "Efficiency:", FieldKind::Real);
    bindReal(efficiency, context_.units, efficiency_, UnitType::Dimensionless, efficiencyUnit_,
             {0.0, 1.0});
    // A species already in the list cannot be added again.
    addButton(*page_, std::string(fd::kAdd), "<< Add").onPress = [this](Field&) {
      return listed(chosen_) ? false : insert();
    };
    addButton(*page_, std::string(fd::kReplace), "<< Replace").onPress = [this](Field&) {
      if (selected_ < 0) return false;
      // The same species changes its efficiency; another one takes the entry's place in order.
      auto& entry = work_.species[static_cast<std::size_t>(selected_)];
      if (entry.species == chosen_) {
        entry.efficiency = efficiency_;
        showAll();
        return true;
      }
      if (listed(chosen_)) return false;
      work_.species.erase(work_.species.begin() + selected_);
      return insert();
    };
    addButton(*page_, std::string(fd::kDelete), "Delete").onPress = [this](Field&) {
      if (selected_ < 0) return false;
      work_.species.erase(work_.species.begin() + selected_);
      selected_ = -1;
      showAll();
      return true;
    };
    showAll();
  }

 private:
  bool listed(Ref<Species> ref) const {
    return std::any_of(work_.species.begin(), work_.species.end(),
                       [ref](const SpeciesEfficiency& e) { return e.species == ref; });
  }
  // Inserts at the position given by the name order, selects the new row and redraws.
  bool insert() {
    if (!chosen_) return false;
    const std::size_t at =
        namePosition(work_.species, context_.project, speciesName(context_.project, chosen_));
    work_.species.insert(work_.species.begin() + static_cast<std::ptrdiff_t>(at),
                         {chosen_, efficiency_});
    selected_ = static_cast<int>(at);
    showAll();
    return true;
  }
  // Add needs a species that is not listed yet, Replace needs a selected row and a species, and
  // Delete needs a selected row.
  void update() override {
    findField(fd::kAdd)->enabled = chosen_ && !listed(chosen_);
    findField(fd::kReplace)->enabled = selected_ >= 0 && chosen_;
    findField(fd::kDelete)->enabled = selected_ >= 0;
  }
  bool accept() override {
    if (work_.species.empty()) {
      reporter().showMessage(1,
                             {"No filtered species.\nEither Cancel or define a filtered species."});
      return false;
    }
    return true;
  }

  std::vector<Ref<Species>> offered_;
  Ref<Species> chosen_;
  float efficiency_ = 0.0f;
  std::int16_t efficiencyUnit_ = 0;
  int selected_ = -1;
};

// ---- "Simple Particle Filter Data" ----

class ParticleDataSheet final : public DataSheet<ParticleFilterData> {
 public:
  // The editor is bound to work_.sizeUnit, so sizes are shown and entered in the data's own unit.
  ParticleDataSheet(FilterSheetContext& context, FilterData& data)
      : DataSheet(context, data, "Simple Particle Filter Data"),
        editor_(context.units, *page_,
                {"Particle Size:", fd::kSize, UnitType::Length, kSizeBounds, "<< Add <<", 3},
                work_.sizeUnit) {
    editor_.edit(&work_.points);
    editor_.addButton().onPress = [this](Field&) { return editor_.place(work_.points); };
    showAll();
  }

 private:
  // The chart is rebuilt on every update, with its flags found silently.
  void update() override { editor_.refresh(particleChart(context_.units, work_)); }

  // Refused on too few or non-positive points, or when the fit fails or flags a segment.
  bool accept() override {
    if (const std::optional<std::string> refusal = particlePointsRefusal(work_)) {
      reporter().showMessage(1, {*refusal});
      return false;
    }
    const std::optional<SplineFindings> findings =
        acceptCurve(reporter(), particleFitTable(context_.units, work_), SplineCheck::Efficiency);
    return findings && !findings->any();
  }

  PointListEditor editor_;
};

// ---- "Simple Gaseous Filter Data" ----

class GaseousDataSheet final : public DataSheet<GaseousFilterData> {
 public:
  // The members are built in declaration order, so the species choice and the breakthrough field
  // come before the editor's fields on the page. Only gases are offered here.
  GaseousDataSheet(FilterSheetContext& context, FilterData& data)
      : DataSheet(context, data, "Simple Gaseous Filter Data"),
        offered_(contaminantsOf(context.project, true)),
        species_(addField(*page_, std::string(fd::kSpecies),
                          "Filter Curve for Species:", FieldKind::Choice)),
        breakthrough_(addField(*page_, std::string(fd::kBreakthrough), "Breakthrough Efficiency",
                               FieldKind::Real)),
        editor_(context.units, *page_,
                {"Relative Loading", fd::kLoading, UnitType::Dimensionless, kLoadingBounds,
                 "<<  Add  <<", 4},
                loadingUnit_) {
    // The first species that has data is preselected, else the first offered gas.
    if (!work_.species.empty())
      chosen_ = work_.species.front().species;
    else if (!offered_.empty())
      chosen_ = offered_.front();
    bindSpeciesChoice(species_, context_.project, offered_, chosen_, [this] { choose(); });
    bindReal(breakthrough_, context_.units, breakthroughValue_, UnitType::Dimensionless,
             breakthroughUnit_, kEfficiencyBounds);
    editor_.addButton().onPress = [this](Field&) {
      if (!chosen_) return false;
      GaseousSpecies* entry = entryOf(chosen_);
      // The species' first Add creates its entry in name order, with the current breakthrough and
      // no points, and then places the point in it.
      if (!entry) {
        const std::size_t at =
            namePosition(work_.species, context_.project, speciesName(context_.project, chosen_));
        work_.species.insert(work_.species.begin() + static_cast<std::ptrdiff_t>(at),
                             {chosen_, breakthroughValue_, {}});
        entry = &work_.species[at];
      }
      return editor_.place(entry->points);
    };
    choose();
    showAll();
  }

 private:
  GaseousSpecies* entryOf(Ref<Species> ref) {
    for (GaseousSpecies& g : work_.species)
      if (g.species == ref) return &g;
    return nullptr;
  }
  // Loads the chosen species' breakthrough and points; a species with no entry shows 0 and an
  // empty list.
  void choose() {
    GaseousSpecies* entry = entryOf(chosen_);
    breakthroughValue_ = entry ? entry->breakthrough : 0.0f;
    editor_.edit(entry ? &entry->points : nullptr);
  }
  void update() override {
    // The breakthrough field is written back to the entry, and the editor is pointed at that
    // entry's points again, since an insertion into work_.species can move them.
    GaseousSpecies* entry = entryOf(chosen_);
    if (entry) entry->breakthrough = breakthroughValue_;
    editor_.edit(entry ? &entry->points : nullptr);
    static const std::vector<EfficiencyPoint> none;
    editor_.refresh(loadingChart(entry ? entry->points : none));
    // With no gases to offer, the species choice and the breakthrough field are both disabled.
    breakthrough_.enabled = species_.enabled = !offered_.empty();
  }

  bool accept() override {
    if (const std::optional<std::string> refusal = gaseousPointsRefusal(context_.project, work_)) {
      reporter().showMessage(1, {*refusal});
      return false;
    }
    // Each species' curve is fitted in list order. On the first refused one the sheet switches to
    // that species, so its curve is the one on screen.
    for (const GaseousSpecies& g : work_.species) {
      const std::optional<SplineFindings> findings =
          acceptCurve(reporter(), loadingFitTable(g.points), SplineCheck::FallingEfficiency);
      if (!findings || findings->any()) {
        chosen_ = g.species;
        choose();
        return false;
      }
    }
    return true;
  }

  std::vector<Ref<Species>> offered_;
  Ref<Species> chosen_;
  Field& species_;
  Field& breakthrough_;
  float breakthroughValue_ = 0.0f;
  std::int16_t breakthroughUnit_ = 0;
  std::int16_t loadingUnit_ = 0;
  PointListEditor editor_;
};

}  // namespace

std::unique_ptr<Sheet> makeFilterDataSheet(FilterSheetContext& context, FilterType type,
                                           FilterData& data) {
  // An empty filter datum or one already of the sheet's type fits. The pointer argument only
  // carries the type.
  auto fits = [&data]<class T>(T*) {
    return std::holds_alternative<std::monostate>(data) || std::holds_alternative<T>(data);
  };
  switch (type) {
    case FilterType::Cef:
      if (fits(static_cast<ConstantEfficiencyData*>(nullptr)))
        return std::make_unique<ConstantDataSheet>(context, data);
      break;
    case FilterType::Pf0:
      if (fits(static_cast<ParticleFilterData*>(nullptr)))
        return std::make_unique<ParticleDataSheet>(context, data);
      break;
    case FilterType::Gf0:
      if (fits(static_cast<GaseousFilterData*>(nullptr)))
        return std::make_unique<GaseousDataSheet>(context, data);
      break;
    // There is no data sheet for this type here, so the function gives nothing, as it does for
    // data of another type.
    case FilterType::Spf:
      break;
  }
  return nullptr;
}

}  // namespace mz
