// mulzon header, weather, values and humidity: the data files that drive a run, read the way the
// project's dialogs and the engine read them, and the moist-air relations of the weather sheet.

#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "Command.h"
#include "DateTimeArgs.h"
#include "app/session/Session.h"
#include "foundation/Formats.h"
#include "timeinputs/Atmosphere.h"
#include "timeinputs/DataFiles.h"
#include "timeinputs/ValueFile.h"
#include "timeinputs/WeatherFile.h"
#include "timeinputs/WpcFile.h"

namespace mz::cli {

namespace {

// Prints "mulzon <command>: <why>" to standard error and returns Failure, so a run method can
// return it directly. firstWord and ValuesCommand::read print through it but return their own
// empty results.
ExitStatus failWith(std::string_view command, std::string_view why) {
  std::cerr << "mulzon " << command << ": " << why << '\n';
  return ExitStatus::Failure;
}

// The kind of a data file by the first word of its first line; nothing for a WPC file or a file
// of no known kind.
enum class FileWord { Data, Wpc, Unknown };
// kind has meaning only when word is Data. For Wpc and Unknown it keeps its Weather default.
struct FirstWord {
  FileWord word = FileWord::Unknown;
  DataFileKind kind = DataFileKind::Weather;
  std::string line;  // the first line
};

// Gives nothing only when the file cannot be opened, after printing the message. Any readable file
// gives a result, which may be Unknown, and an empty file has an empty line and word.
std::optional<FirstWord> firstWord(std::string_view command, const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    failWith(command, "cannot read " + path);
    return std::nullopt;
  }
  FirstWord first;
  std::getline(in, first.line);
  // Drops the carriage return of a CRLF line so that neither the word match nor the echoed line
  // carries it.
  if (!first.line.empty() && first.line.back() == '\r') first.line.pop_back();
  // The word ends at the first space, tab or comma. With none, find gives npos and substr keeps
  // the whole line, so "WPCfile,2" and "WPCfile" both give "WPCfile".
  const std::string word = first.line.substr(0, first.line.find_first_of(" \t,"));
  if (word == "WPCfile") first.word = FileWord::Wpc;
  // Only these four kinds are tried, and a match sets both word and kind.
  for (DataFileKind kind : {DataFileKind::Weather, DataFileKind::Contaminant,
                            DataFileKind::ContinuousValues, DataFileKind::DiscreteValues})
    if (word == dataFileWord(kind)) {
      first.word = FileWord::Data;
      first.kind = kind;
    }
  return first;
}

// "--at M/D HH:MM:SS" as a day and a time.
struct DayTime {
  int day = 1;
  std::int32_t time = 0;
};
// Exactly two tokens are needed, a date and a time. If either fails to parse, the caller reports
// kBadDateTime.
std::optional<DayTime> parseAt(const std::vector<std::string>& at) {
  if (at.size() != 2) return std::nullopt;
  const auto day = parseDay(at[0]);
  const auto time = parseTime(at[1]);
  if (!day || !time) return std::nullopt;
  return DayTime{*day, *time};
}

void printDays(int first, int last) {
  std::cout << "days " << formatSlashDate(first) << " to " << formatSlashDate(last) << '\n';
}

void printNames(const std::vector<std::string>& names) {
  std::cout << "names " << names.size();
  for (const std::string& n : names) std::cout << ' ' << n;
  std::cout << '\n';
}

// The record at or before a day and time, "date time v1 .. vn"; false when there is none.
bool printRecordAt(const TimeSeries& records, const DayTime& at) {
  const auto i = records.find(at.day, at.time);
  if (!i) return false;
  // Prints the found record's own day and time, which may be earlier than the ones asked for.
  std::cout << formatSlashDate(records.day(*i)) << ' ' << formatTime(records.time(*i));
  for (double v : records.values(*i)) std::cout << cformat(" %g", v);
  std::cout << '\n';
  return true;
}

// Reads at[0] and at[1]. It is called only after parseAt has accepted exactly two tokens.
std::string noRecordText(const std::vector<std::string>& at) {
  std::string text = "no record at or before ";
  text += at[0];
  text += ' ';
  text += at[1];
  text += " (the data begin later or the day lies outside the file)";
  return text;
}

class HeaderCommand final : public Command {
 public:
  std::string_view name() const override { return "header"; }
  std::string_view summary() const override {
    return "read the header of a weather, contaminant, continuous or discrete values or WPC "
           "file and print its kind, description, first and last day and names";
  }
  void define(CLI::App& sub) override {
    sub.add_option("FILE", file_, "the data file")->required();
  }
  // A WPC file goes to readWpcFile and prints its location count and species. A known data file
  // goes to readDataFileHeader. Anything else is refused and its first line is echoed.
  ExitStatus run(Session& session) override {
    const auto first = firstWord(name(), file_);
    if (!first) return ExitStatus::Failure;
    // WPC is tested first because firstWord marks it apart from the data kinds, and its header has
    // a shape of its own.
    if (first->word == FileWord::Wpc) {
      const auto wpc = readWpcFile(session.reporter, file_, 2);
      if (!wpc) return ExitStatus::Failure;
      std::cout << "kind WPC " << wpc->version << '\n'
                << "description " << wpc->description << '\n';
      printDays(wpc->firstDay, wpc->lastDay);
      std::cout << "locations " << wpc->locationCount << '\n';
      printNames(wpc->species);
      return ExitStatus::Success;
    }
    if (first->word == FileWord::Unknown) {
      std::string why = "not a weather, contaminant, values or WPC file: ";
      why += first->line;
      return failWith(name(), why);
    }
    const auto header = readDataFileHeader(session.reporter, file_, first->kind, 2);
    if (!header) return ExitStatus::Failure;
    std::cout << "kind " << dataFileShortName(first->kind) << '\n'
              << "description " << header->description << '\n';
    printDays(header->firstDay, header->lastDay);
    // Names are printed only for the kinds that carry named values.
    if (hasNamedValues(first->kind)) printNames(header->names);
    return ExitStatus::Success;
  }

 private:
  std::string file_;
};

// A command on a file read whole, or on its record in force at "--at M/D HH:MM:SS".
class RecordFileCommand : public Command {
 public:
  // --at takes exactly two tokens. When the option is absent, at_ stays empty, and wholeFile tests
  // for that.
  void define(CLI::App& sub) override {
    sub.add_option("FILE", file_, "the file")->required();
    sub.add_option("--at", at_, "a date (1/31 or Jan31) and a time of day (hh:mm:ss)")->expected(2);
  }
  // The date and time are checked before the file is read, so a bad --at fails without reading.
  // read prints the summary only in whole-file mode. With --at, only the record is printed, or the
  // command fails when the file has none at or before that moment.
  ExitStatus run(Session& session) override {
    std::optional<DayTime> at;
    // The assignment inside the condition fills at only when --at was given. An absent --at leaves
    // it empty, which selects whole-file mode.
    if (!at_.empty() && !(at = parseAt(at_))) return failWith(name(), kBadDateTime);
    const TimeSeries* records = read(session);
    if (!records) return ExitStatus::Failure;
    // In whole-file mode read has already printed the summary, so nothing more is needed.
    if (!at) return ExitStatus::Success;
    return printRecordAt(*records, *at) ? ExitStatus::Success : failWith(name(), noRecordText(at_));
  }

 protected:
  // Reads the file, prints its summary when no time is asked for, and gives its records; nothing
  // after the reader's messages.
  virtual const TimeSeries* read(Session& session) = 0;
  bool wholeFile() const { return at_.empty(); }

  // Protected so that each derived read can open the file.
  std::string file_;

 private:
  std::vector<std::string> at_;
};

class WeatherCommand final : public RecordFileCommand {
 public:
  std::string_view name() const override { return "weather"; }
  std::string_view summary() const override {
    return "read a weather file whole and print its days, records and extremes, or with --at "
           "M/D HH:MM:SS the record in force then (date, time, Ta K, Pb Pa, Ws m/s, Wd deg and "
           "six more)";
  }

 private:
  // Stores the file in weather_ so that the records pointer it returns stays valid after read
  // returns, for run to search.
  const TimeSeries* read(Session& session) override {
    weather_ = readWeatherFile(session.reporter, file_);
    if (!weather_) return nullptr;
    if (wholeFile()) {
      std::cout << "description " << weather_->header.description << '\n';
      printDays(weather_->header.firstDay, weather_->header.lastDay);
      std::cout << "records " << weather_->records.size() << '\n'
                << cformat("min Ta %g K\nmax Pb %g Pa\nmax Ws %g m/s\nmax pdyn %g Pa\n",
                           weather_->minTemperature, weather_->maxPressure, weather_->maxWindSpeed,
                           weather_->maxDynamicPressure);
    }
    return &weather_->records;
  }

  // Owns the file read last. The pointer that read returns points into it.
  std::optional<WeatherFile> weather_;
};

class ValuesCommand final : public RecordFileCommand {
 public:
  std::string_view name() const override { return "values"; }
  std::string_view summary() const override {
    return "read a contaminant, continuous or discrete values file whole and print its names "
           "and records, or with --at M/D HH:MM:SS the values in force then";
  }

 private:
  // Uses the first word to pick the value kind. WPC, weather and unknown files are refused here
  // with their first line, before any value reading.
  const TimeSeries* read(Session& session) override {
    const auto first = firstWord(name(), file_);
    if (!first) return nullptr;
    if (first->word != FileWord::Data || first->kind == DataFileKind::Weather) {
      std::string why = "not a contaminant or values file: ";
      why += first->line;
      failWith(name(), why);
      return nullptr;
    }
    values_ = readValueFile(session.reporter, file_, first->kind);
    if (!values_) return nullptr;
    if (wholeFile()) {
      std::cout << "kind " << dataFileShortName(first->kind) << '\n'
                << "description " << values_->header.description << '\n';
      printDays(values_->header.firstDay, values_->header.lastDay);
      printNames(values_->header.names);
      std::cout << "records " << values_->records.size() << '\n';
    }
    return &values_->records;
  }

  // Owns the file read last. The pointer that read returns points into it.
  std::optional<ValueFile> values_;
};

class HumidityCommand final : public Command {
 public:
  std::string_view name() const override { return "humidity"; }
  std::string_view summary() const override {
    return "print the saturation and vapour pressures (Pa), the humidity ratio W (kg/kg dry "
           "air) and the mass fraction of water of air at TA (K), RH (0 to 1) and PB (Pa)";
  }
  void define(CLI::App& sub) override {
    sub.add_option("TA", Ta_, "the air temperature, K")->required();
    sub.add_option("RH", rh_, "the relative humidity, 0 to 1")->required();
    sub.add_option("PB", Pb_, "the barometric pressure, Pa")->required();
  }
  // Each test is written as the negation of the accepted range, so a NaN argument fails it as
  // well.
  ExitStatus run(Session&) override {
    // The saturation pressure holds from 203 to 373 K; beyond, it would be that of the ends.
    if (!(Ta_ >= 203.0 && Ta_ <= 373.0)) return failWith(name(), "TA must lie in 203 to 373 K");
    if (!(rh_ >= 0.0 && rh_ <= 1.0)) return failWith(name(), "RH must lie in 0 to 1");
    if (!(Pb_ > 0.0)) return failWith(name(), "PB must be above 0 Pa");
    const double pws = saturationPressure(Ta_);
    // When there is no ratio, the reported vapour pressure is rh times the saturation pressure,
    // the same product that is printed as Pw.
    const auto W = humidityRatio(Ta_, rh_, Pb_);
    if (!W)
      return failWith(name(), cformat("the vapour pressure %g Pa reaches the barometric "
                                      "pressure: air at TA and RH has no humidity ratio there",
                                      rh_ * pws));
    // Pw is rh times Pws, for example 0.5 times 2000 Pa gives 1000 Pa. The mass fraction is
    // W/(1+W), so W of 0.01 gives about 0.0099.
    std::cout << cformat("Pws %.6g Pa\nPw %.6g Pa\nW %.6g kg/kg\nmass fraction %.6g kg/kg\n", pws,
                         rh_ * pws, *W, *W / (1.0 + *W));
    return ExitStatus::Success;
  }

 private:
  // Filled by the three required positional options before run.
  double Ta_ = 0.0, rh_ = 0.0, Pb_ = 0.0;
};

}  // namespace

// Each factory returns a new instance of its command, owned by the caller as a Command.
std::unique_ptr<Command> makeHeaderCommand() {
  return std::make_unique<HeaderCommand>();
}
std::unique_ptr<Command> makeWeatherCommand() {
  return std::make_unique<WeatherCommand>();
}
std::unique_ptr<Command> makeValuesCommand() {
  return std::make_unique<ValuesCommand>();
}
std::unique_ptr<Command> makeHumidityCommand() {
  return std::make_unique<HumidityCommand>();
}

}  // namespace mz::cli
