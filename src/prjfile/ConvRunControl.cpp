// The run control of the older versions: read in one layout, written in another.

#include "prjfile/ConvSteps.h"

namespace mz {

namespace {

void writeFields(NewText& out, std::string_view heading, const Fields& f) {
  out.line(heading);
  out.fields(f);
}

}  // namespace

// Each fixed-size record is read with record(n), so a line with another count faults. The version
// picks the layout: from 2.1 there are six file lines plus the WPC lines, from 2.2 sts appears and
// ts shrinks from 4 to 3 values, and from 2.4 af has 9 values followed by rvals and valZ. The
// final end() requires the "-999" line.
RunLines readRunLines(OldText& in, std::size_t version) {
  RunLines r;
  r.grid = in.record(11);
  r.steady = in.record(10);
  r.windTest = in.record(10);
  const int files = version >= kV21 ? 6 : 2;
  for (int k = 0; k < files; ++k) r.files.push_back(in.wholeLine());
  if (version >= kV21) {
    r.wpcDescription = in.wholeLine();
    r.wpcRef = in.record(5);
    r.wpcEps = in.record(7);
  }
  r.site = in.record(7);
  r.af = in.record(version >= kV24 ? 9 : 7);
  r.afl = in.record(6);
  r.cyclic = in.record(6);
  r.nonTrace = in.record(8);
  r.trace = in.record(8);
  if (version >= kV22) r.sts = in.record(6);
  r.ts = in.record(version >= kV22 ? 3 : 4);
  r.dates = in.record(9);
  r.restart = in.record(3);
  // list and doDlg (2.2 on), then pfsave, zfsave, zcsave and the output flags: one run of
  // numbers whose line breaks do not matter.
  r.list.push_back(in.first());
  // The list holds 5 values from 2.2 on and 4 before.
  if (version >= kV22) r.list.push_back(in.token());
  for (int k = 0; k < 3; ++k) r.list.push_back(in.token());
  // Read with token(), so the 29 flags may span any number of lines; writeRunLines splits them
  // into 8 and 21.
  for (int k = 0; k < 29; ++k) r.flags.push_back(in.token());
  if (version >= kV24) {
    // 2.4 files may lack the rvals: a first value below 2 is then valZ.
    const std::string t = in.first();
    const long n = in.integer(t);
    if (n < 2) {
      r.rvals = {"2", "1.2041", "9.8055"};
      r.valz = {t, in.token(), in.token()};
    } else {
      // rvals[0] keeps the count, and the values must begin on a new line (first()); with n = 2
      // this reads "2", v1, v2.
      r.rvals.push_back(t);
      r.rvals.push_back(in.first());
      for (long k = 1; k < n; ++k) r.rvals.push_back(in.token());
      r.valz = in.record(3);
    }
  }
  in.end();
  return r;
}

void atLeastTwoIterations(const OldText& in, RunLines& r) {
  // Any value below 2, including a negative one, becomes "2"; text that is not an integer faults.
  if (in.integer(r.ts.at(2)) < 2) setField(r.ts.at(2), "2");
}

// Each group is written as a "!" heading line followed by its values, with the heading text chosen
// by the target version. The steady and wind lines instead carry a trailing "!" token, which the
// reader treats as a comment.
void writeRunLines(NewText& out, const RunLines& r, std::size_t version) {
  writeFields(out, "! rows cols ud uf    T   uT     N     wH  u  Ao    a", r.grid);
  out.line("! Ta       Pb      Ws    Wd    rh  day u..");
  Fields steady = r.steady, wind = r.windTest;
  steady.push_back("! steady simulation");
  wind.push_back("! wind pressure test");
  out.fields(steady);
  out.fields(wind);
  for (const std::string& line : r.files) out.line(line);
  if (version >= kV21) {
    out.line(r.wpcDescription);
    writeFields(out, "!  Xref    Yref    Zref   angle u", r.wpcRef);
    writeFields(out, "! epsP epsS  tShift  dStart dEnd wp mf", r.wpcEps);
  }
  writeFields(out, "! latd  longtd   tznr  altd  Tgrnd u..", r.site);
  writeFields(out,
              version >= kV24 ? "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac Pbldg uPb"
                              : "!sim_af afcalc afmaxi afrcnvg afacnvg afrelax uac",
              r.af);
  writeFields(out,
              version >= kV22 ? "!   slae rs aflmaxi aflcnvg aflinit Tadj"
                              : "! afslae aflmaxi aflcnvg afrseq aflinit Tadj",
              r.afl);
  out.line("!sim_mf slae rs maxi   relcnvg   abscnvg relax gamma ucc");
  out.fields(r.cyclic);
  out.fields(r.nonTrace);
  out.fields(r.trace);
  // The sts values are written only from 2.2 on; 3.0 changes only the heading.
  if (version >= kV30)
    writeFields(out, "!sim_sts sim_1dz sim_1dd celldx sim_vjt udx", r.sts);
  else if (version >= kV22)
    writeFields(out, "!sim_sts rs sim_lag celldx sim_vjt udx", r.sts);
  writeFields(out, version >= kV22 ? "!tsdens relax tsmaxi" : "!sim_vt tsdens relax tsmaxi", r.ts);
  writeFields(out, "!date_st time_st  date_0 time_0   date_1 time_1    t_step   t_list   t_scrn",
              r.dates);
  writeFields(out, "!restart  date  time", r.restart);
  writeFields(out,
              version >= kV22 ? "!list doDlg pfsave zfsave zcsave" : "!list pfsave zfsave zcsave",
              r.list);
  out.line("!vol ach -bw cbw exp -bw age -bw");
  out.fields(Fields(r.flags.begin(), r.flags.begin() + 8));
  out.line("!...");
  out.fields(Fields(r.flags.begin() + 8, r.flags.end()));
  if (version >= kV24) {
    // A 2.4 file converted from 2.3 has no rvals.
    if (!r.rvals.empty()) {
      // The count is taken from the number of values written rather than from rvals[0], so "2",
      // 1.2041, 9.8055 becomes "2 ! rvals:" followed by "1.2041 9.8055".
      out.count(static_cast<long>(r.rvals.size()) - 1, "rvals");
      out.fields(Fields(r.rvals.begin() + 1, r.rvals.end()));
    }
    writeFields(out, "!valZ valD valC", r.valz);
  }
  // The CFD line exists only in 3.0; out.end() then closes the run control with "-999".
  if (version >= kV30) writeFields(out, "!ctype conv var zref imax dtcmo", r.cfd);
  out.end();
}

}  // namespace mz
