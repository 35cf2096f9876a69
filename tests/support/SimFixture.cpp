/*
 * Builds binary results files for tests, every integer and float written as four little-endian
 * bytes. simFixtureHead writes the header fields in a fixed order, then the node and path tables.
 * simFixtureBlock writes one time step, including only the record groups whose header flags are
 * set. simFixtureFile chains a head and blocks over the whole period, asking a callback for each
 * step's values. It closes each day with a summary block.
 */
#include "support/SimFixture.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace mz::test {

namespace {

// Writes the low byte first, `count` bytes in all, so the layout does not depend on the host's
// byte order.
void put(std::string& out, std::uint32_t v, int count) {
  for (int i = 0; i < count; ++i) out.push_back(char((v >> (8 * i)) & 0xFF));
}
void putInt(std::string& out, std::int32_t v) {
  put(out, std::uint32_t(v), 4);
}
void putFloat(std::string& out, float v) {
  put(out, std::bit_cast<std::uint32_t>(v), 4);
}
// Writes exactly `count` entries: missing entries are padded with zeros, and entries past `count`
// are dropped.
void putTable(std::string& out, const std::vector<std::int32_t>& v, std::int32_t count) {
  for (std::int32_t i = 0; i < count; ++i)
    putInt(out, std::size_t(i) < v.size() ? v[std::size_t(i)] : 0);
}
// Looks up 1-based numbers; n = 0 wraps to a huge size_t and, like any n past the end, yields a
// value-initialised T.
template <class T>
T valueAt(const std::vector<T>& v, std::int32_t n) {
  return std::size_t(n - 1) < v.size() ? v[std::size_t(n - 1)] : T{};
}

}  // namespace

std::string simFixtureHead(const SimHeader& h, const SimFixtureTables& t) {
  std::string out;
  for (std::int32_t v :
       {h.version, h.nzones, h.npaths, h.nctm, h.njunctions, h.nducts, h.dt, h.day0, h.time0,
        h.day1, h.time1, h.pathflag, h.nodeflag, h.concflag, h.NZ, h.NC, h.NP})
    putInt(out, v);
  // The node tables are written twice: NZ entries for the nodes, then the first NC entries of the
  // same tables.
  putTable(out, t.nodeKinds, h.NZ);
  putTable(out, t.nodeNumbers, h.NZ);
  putTable(out, t.nodeKinds, h.NC);
  putTable(out, t.nodeNumbers, h.NC);
  putTable(out, t.pathKinds, h.NP);
  putTable(out, t.pathNumbers, h.NP);
  return out;
}

std::string simFixtureBlock(const SimHeader& h, int day, std::int32_t time,
                            const SimFixtureStep& s) {
  std::string out;
  // Day and day type take two bytes each; the time takes four.
  put(out, std::uint16_t(day), 2);
  put(out, std::uint16_t(s.dayType), 2);
  putInt(out, time);
  for (float v : {s.Ta, s.Pb, s.Ws, s.Wd}) putFloat(out, v);
  for (std::int32_t k = 1; k <= h.nctm; ++k) putFloat(out, valueAt(s.ambientC, k));
  if (h.pathflag)
    for (std::int32_t n = 1; n <= h.NP; ++n) {
      putInt(out, n);
      for (float v : valueAt(s.paths, n)) putFloat(out, v);
    }
  if (h.nodeflag)
    for (std::int32_t n = 1; n < h.NZ; ++n) {
      putInt(out, n);
      for (float v : valueAt(s.nodes, n)) putFloat(out, v);
    }
  if (h.concflag)
    for (std::int32_t n = 1; n < h.NC; ++n) {
      putInt(out, n);
      const std::vector<float> c = valueAt(s.conc, n);
      for (std::int32_t k = 1; k <= h.nctm; ++k) putFloat(out, valueAt(c, k));
    }
  return out;
}

std::string simFixtureFile(const SimHeader& h, const SimFixtureTables& tables,
                           const SimFixtureValues& values) {
  std::string out = simFixtureHead(h, tables);
  int day = h.day0;
  for (bool first = true;; first = false) {
    const bool lastDay = day == h.day1;
    // The first day starts at time0 and the last ends at time1; days in between run from 0 to
    // 86400. A time is written only if it falls on a dt step, so with dt = 3600 and to = 5000 the
    // last block is at 3600.
    const std::int32_t from = first ? h.time0 : 0, to = lastDay ? h.time1 : 86400;
    SimFixtureStep summary;
    std::int32_t shown = from;
    for (std::int32_t t = from; t <= to; t += h.dt) {
      const SimFixtureStep s = values(day, t);
      out += simFixtureBlock(h, day, t, s);
      // The summary starts as the day's first step, then keeps the largest absolute value seen:
      // records of −3 and then 2 keep 3.
      if (t == from) summary = s;
      auto largest = [](auto& kept, const auto& v) {
        kept.resize(std::max(kept.size(), v.size()));
        for (std::size_t i = 0; i < v.size(); ++i)
          for (std::size_t k = 0; k < v[i].size(); ++k)
            kept[i][k] = std::max(std::fabs(kept[i][k]), std::fabs(v[i][k]));
      };
      largest(summary.paths, s.paths);
      largest(summary.nodes, s.nodes);
      largest(summary.conc, s.conc);
      shown = t;
    }
    out += simFixtureBlock(h, day, shown, summary);
    if (lastDay) break;
    // Day 365 is followed by day 1, so a period can run across the year's end.
    day = day == 365 ? 1 : day + 1;
  }
  return out;
}

// Zones are kind 0, junctions are kind 1, and a final kind-0 entry numbered 0 stands for ambient.
SimFixtureTables simFixtureTables(int zones, int junctions, int paths) {
  SimFixtureTables t;
  for (int z = 1; z <= zones; ++z) {
    t.nodeKinds.push_back(0);
    t.nodeNumbers.push_back(z);
  }
  for (int j = 1; j <= junctions; ++j) {
    t.nodeKinds.push_back(1);
    t.nodeNumbers.push_back(j);
  }
  t.nodeKinds.push_back(0);
  t.nodeNumbers.push_back(0);
  for (int p = 1; p <= paths; ++p) {
    t.pathKinds.push_back(0);
    t.pathNumbers.push_back(p);
  }
  return t;
}

// Uses at(), so an offset within four bytes of the end or past it throws std::out_of_range.
void patchInt(std::string& bytes, std::size_t at, std::int32_t value) {
  for (int i = 0; i < 4; ++i)
    bytes.at(at + std::size_t(i)) = char((std::uint32_t(value) >> (8 * i)) & 0xFF);
}

}  // namespace mz::test
