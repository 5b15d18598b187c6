// The generated files of one translation as one set.
//
//   WorkFileBatch   files written under temporary names beside their final names, then renamed
//                   into place together
//
// A translation writes its source, its tables and the default parameter set this way, so a
// failure before the end leaves every earlier file as it was, and a reader that takes the work
// files' lock (translator/workfiles.h) sees either the old set or the new one.
#pragma once

#include <string>
#include <vector>

class WorkFileBatch {
 public:
  WorkFileBatch() = default;
  WorkFileBatch(const WorkFileBatch&) = delete;
  WorkFileBatch& operator=(const WorkFileBatch&) = delete;
  // Removes what was written and not put in place.
  ~WorkFileBatch();

  // Writes `bytes` complete under a temporary name beside `path`. false with the file error set.
  bool add(const std::string& path, const std::string& bytes);
  // Renames every file into place in the order they were added. false when one cannot be put in
  // place (its path in failedPath(), the file error set): a final name that is a directory is
  // found before anything is renamed; after a failed rename the later files are removed and
  // their final names keep what they held.
  bool commit();
  // Removes everything not put in place yet.
  void discard();
  const std::string& failedPath() const { return failed_; }

 private:
  struct Entry {
    std::string path;
    std::string temporary;
  };
  std::vector<Entry> entries_;
  std::string failed_;
};
