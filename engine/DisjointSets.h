#pragma once
// Groups of network nodes joined by links: which nodes reach each other (union-find with path
// halving), for the checks that every group meets a known pressure and for the duct systems.

#include <cstddef>
#include <numeric>
#include <vector>

namespace mz {

class DisjointSets {
 public:
  explicit DisjointSets(std::size_t count) : parent_(count) {
    std::iota(parent_.begin(), parent_.end(), 0);
  }
  // The node that stands for x's group.
  int find(int x) {
    while (parent_[std::size_t(x)] != x)
      x = parent_[std::size_t(x)] = parent_[std::size_t(parent_[std::size_t(x)])];
    return x;
  }
  void join(int a, int b) { parent_[std::size_t(find(a))] = find(b); }

 private:
  std::vector<int> parent_;
};

}  // namespace mz
