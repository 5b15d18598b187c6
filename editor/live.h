// The live records of a drawing: what the translator, the parameter code and everything else that
// works on the open drawing without committing it take into account.
//
//   IsLiveRecord   whether one record counts (not removed by the pending edit operation, and for
//                  macros not removed since the last save)
//   LiveList       the live records of one list, in list order, for range-for loops
//   LiveCount      number of live records of one list
//
// The pending edit operation is never touched: records it removed stay in their lists until the
// next commit, and skipping them here gives the drawing exactly as the user sees it.
#pragma once

#include <cstddef>

#include "editor/datamod.h"
#include "editor/records.h"

inline bool IsLiveRecord(const PinStruct* r) { return r->UndoState != UNDO_REMOVED; }
inline bool IsLiveRecord(const ModelStruct* r) { return r->UndoState != UNDO_REMOVED; }
inline bool IsLiveRecord(const MakroStruct* r) { return MakroIsLive(r); }
inline bool IsLiveRecord(const MakroIOSymStruct* r) { return r->UndoState != UNDO_REMOVED; }
inline bool IsLiveRecord(const LineStruct* r) { return r->UndoState != UNDO_REMOVED; }
inline bool IsLiveRecord(const TextStruct* r) { return r->UndoState != UNDO_REMOVED; }

// Range over the live records of a list that starts at `first`.
template <class T>
class LiveList {
 public:
  class iterator {
   public:
    explicit iterator(T* r) : r_(skip(r)) {}
    T* operator*() const { return r_; }
    iterator& operator++() {
      r_ = skip(r_->hNext);
      return *this;
    }
    bool operator!=(const iterator& o) const { return r_ != o.r_; }
    bool operator==(const iterator& o) const { return r_ == o.r_; }

   private:
    static T* skip(T* r) {
      while (r && !IsLiveRecord(r)) r = r->hNext;
      return r;
    }
    T* r_;
  };
  explicit LiveList(T* first) : first_(first) {}
  iterator begin() const { return iterator(first_); }
  iterator end() const { return iterator(nullptr); }

 private:
  T* first_;
};

template <class T>
size_t LiveCount(T* first) {
  size_t n = 0;
  for (T* r : LiveList<T>(first)) {
    (void)r;
    ++n;
  }
  return n;
}
