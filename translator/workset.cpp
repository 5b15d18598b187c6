/*
 * Collects files under temporary names and renames them into place in one pass. Each successful
 * add() records a pair of temporary and final path, which commit() and discard() then work
 * through. A batch dropped before commit() cleans up through its destructor.
 */
#include "translator/workset.h"

#include "platform/files.h"

WorkFileBatch::~WorkFileBatch() { discard(); }

bool WorkFileBatch::add(const std::string& path, const std::string& bytes) {
  std::string temporary;
  platform::File f = platform::File::CreateTemporaryFor(path, &temporary);
  if (!f || !f.write(bytes.data(), bytes.size()) || !f.finish(false)) {
    if (!temporary.empty()) platform::DiscardTemporary(temporary);
    failed_ = path;
    return false;
  }
  entries_.push_back({path, temporary});
  return true;
}

bool WorkFileBatch::commit() {
  // A directory under a final name would stop the renames half-way: it is found before any.
  for (const Entry& e : entries_) {
    if (platform::DirectoryExists(e.path)) {
      failed_ = e.path;
      discard();
      platform::SetFileError(platform::SYSERR_ACCESS_DENIED);
      return false;
    }
  }
  for (size_t i = 0; i < entries_.size(); ++i) {
    if (!platform::ReplaceFile(entries_[i].temporary, entries_[i].path)) {
      failed_ = entries_[i].path;
      // Entries before i are already in place and leave the list, so discard() deletes only the
      // rest: with three files and i = 1, the second and third.
      entries_.erase(entries_.begin(), entries_.begin() + static_cast<long>(i));
      discard();
      return false;
    }
  }
  entries_.clear();
  return true;
}

void WorkFileBatch::discard() {
  for (const Entry& e : entries_) platform::DiscardTemporary(e.temporary);
  entries_.clear();
}
