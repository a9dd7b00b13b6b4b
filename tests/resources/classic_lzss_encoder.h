// The classic 1989 binary-tree LZSS encoder for the same stream format (4096
// window, matches of 3 to 18, first write at 4078), kept as the yardstick the
// packer's size and speed are measured against: greedy, always the longest
// match the tree finds within 4078 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace classic_lzss {

// Ring positions 0..4095 each hold a tree node in left_, right_ and parent_, with kNil (4096) as
// null. The 256 roots sit at right_[4097 + first byte], and ring_ repeats its first 17 bytes at
// the end so 18-byte comparisons never wrap.
class Encoder {
 public:
  std::vector<uint8_t> Encode(const uint8_t* in, size_t size) {
    std::vector<uint8_t> out;
    if (size == 0) return out;
    // Empties all 256 roots and marks every ring position as out of the trees.
    for (int i = kN + 1; i <= kN + 256; ++i) right_[i] = kNil;
    for (int i = 0; i < kN; ++i) parent_[i] = kNil;
    // group[0] holds flag bits (1 = literal) for up to 8 items of at most 2 bytes each: 17 bytes.
    uint8_t group[17] = {0};
    int groupSize = 1;
    uint8_t mask = 1;
    int s = 0, r = kN - kF, length = 0;
    size_t at = 0;
    // The window before r starts as zeros, so early matches against zeros are valid for a decoder
    // whose ring starts zeroed.
    for (int i = 0; i < r; ++i) ring_[i] = 0;
    for (; length < kF && at < size; ++length) ring_[r + length] = in[at++];
    // Inserts the 18 zero-filled positions before r, then r itself; that last Insert leaves the
    // first match in matchLength_ and matchPosition_.
    for (int i = 1; i <= kF; ++i) Insert(r - i);
    Insert(r);
    do {
      // Near the end a match may run past the bytes still in the lookahead, so it is cut to
      // length.
      if (matchLength_ > length) matchLength_ = length;
      if (matchLength_ < 3) {
        matchLength_ = 1;
        group[0] |= mask;
        group[groupSize++] = ring_[r];
      } else {
        group[groupSize++] = static_cast<uint8_t>(matchPosition_);
        // Position 4078 (0xFEE) with length 10 gives 0xEE, then 0xF0 | 7 = 0xF7.
        group[groupSize++] = static_cast<uint8_t>(((matchPosition_ >> 4) & 0xF0) | (matchLength_ - 3));
      }
      if ((mask = static_cast<uint8_t>(mask << 1)) == 0) {
        out.insert(out.end(), group, group + groupSize);
        group[0] = 0;
        groupSize = 1;
        mask = 1;
      }
      const int taken = matchLength_;
      int i = 0;
      for (; i < taken && at < size; ++i) {
        Delete(s);
        ring_[s] = in[at++];
        // Keeps the copy of the first 17 bytes past kN in step.
        if (s < kF - 1) ring_[s + kN] = ring_[s];
        s = (s + 1) & (kN - 1);
        r = (r + 1) & (kN - 1);
        Insert(r);
      }
      // With the input exhausted, the window still slides and the lookahead shrinks to zero.
      for (; i < taken; ++i) {
        Delete(s);
        s = (s + 1) & (kN - 1);
        r = (r + 1) & (kN - 1);
        if (--length) Insert(r);
      }
    } while (length > 0);
    if (groupSize > 1) out.insert(out.end(), group, group + groupSize);
    return out;
  }

 private:
  static constexpr int kN = 4096, kF = 18, kNil = kN;

  // Enters the string at r in the tree and finds the longest match for it.
  void Insert(int r) {
    const uint8_t* key = &ring_[r];
    // Starts at the root for the first byte; cmp = 1 takes that root's right link.
    int p = kN + 1 + key[0], cmp = 1;
    right_[r] = left_[r] = kNil;
    matchLength_ = 0;
    for (;;) {
      int* next = cmp >= 0 ? &right_[p] : &left_[p];
      if (*next == kNil) {
        *next = r;
        parent_[r] = p;
        return;
      }
      p = *next;
      int i = 1;
      // Byte 0 already chose the tree, so the comparison starts at byte 1.
      for (; i < kF; ++i)
        if ((cmp = key[i] - ring_[p + i]) != 0) break;
      if (i > matchLength_) {
        matchPosition_ = p;
        // An 18-byte match is the same string, so r replaces p.
        if ((matchLength_ = i) >= kF) break;
      }
    }
    // The same string: r takes p's place in the tree.
    parent_[r] = parent_[p];
    left_[r] = left_[p];
    right_[r] = right_[p];
    parent_[left_[p]] = r;
    parent_[right_[p]] = r;
    (right_[parent_[p]] == p ? right_[parent_[p]] : left_[parent_[p]]) = r;
    parent_[p] = kNil;
  }

  void Delete(int p) {
    // Positions never inserted, or already replaced, have no parent.
    if (parent_[p] == kNil) return;
    int q;
    if (right_[p] == kNil) {
      q = left_[p];
    } else if (left_[p] == kNil) {
      q = right_[p];
    } else {
      // With two children, the rightmost node of the left subtree takes p's place.
      q = left_[p];
      if (right_[q] != kNil) {
        do q = right_[q];
        while (right_[q] != kNil);
        right_[parent_[q]] = left_[q];
        parent_[left_[q]] = parent_[q];
        left_[q] = left_[p];
        parent_[left_[p]] = q;
      }
      right_[q] = right_[p];
      parent_[right_[p]] = q;
    }
    parent_[q] = parent_[p];
    (right_[parent_[p]] == p ? right_[parent_[p]] : left_[parent_[p]]) = q;
    parent_[p] = kNil;
  }

  uint8_t ring_[kN + kF - 1] = {};
  int matchPosition_ = 0, matchLength_ = 0;
  // parent_ has room at index kNil, so the writes through a null child link land harmlessly.
  int left_[kN + 1] = {}, right_[kN + 257] = {}, parent_[kN + 1] = {};
};

inline std::vector<uint8_t> Encode(const uint8_t* in, size_t size) {
  // The Encoder's arrays come to about 54 KB; make_unique puts them on the heap.
  return std::make_unique<Encoder>()->Encode(in, size);
}

}  // namespace classic_lzss
