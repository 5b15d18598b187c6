// The measured-value file writer.
//
// Tuples are collected in a buffer and written in large pieces at tuple boundaries; after every
// piece that reached the disk completely, the counts and ranges of all sets are remembered, so a
// write that fails later can cut the file back to the last complete piece and patch the headers
// to describe exactly what is in it.
#include "valfile/valfile.h"

#include <cmath>
#include <cstddef>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "platform/files.h"
#include "valfile/format.h"

namespace {

// Valfile's own texts.
const char kOverwriteQuestion[] = "Soll Me\xDF" "wertdatei \xFC" "berschrieben werden ?";
const char kWriteError[] = "Fehler beim Beschreiben der Me\xDF" "wertdatei.";
// The platform's default caption of a box without one.
const char kDefaultCaption[] = "Fehler";

constexpr size_t kFlushSize = 1 << 16;

struct SetState {
  MEASUREDVALUESET* set;
  bool pairs;
  size_t componentSize;
  uint64_t headerOffset;  // where the set's header starts in the file
};

// What the file holds after the last complete piece: per set its count and ranges.
struct Snapshot {
  uint64_t fileSize = 0;
  std::vector<uint32_t> counts;
  std::vector<VALUERANGE> ranges;  // three per set
};

struct Writer {
  platform::File file;
  std::string tmpPath;
  std::string finalPath;
  std::vector<SetState> sets;
  uint32_t cursor = 0;
  std::string buffer;
  uint64_t written = 0;  // bytes that reached the file
  Snapshot durable;
  bool failed = false;
};

int Box(BlmHost* owner, const char* text, uint32_t style, int defaultButton) {
  if (!owner || owner->size < offsetof(BlmHost, message_box) + sizeof owner->message_box || !owner->message_box)
    return defaultButton;
  return owner->message_box(owner->context, text, kDefaultCaption, style);
}

// A fixed field's text, never read beyond its size.
std::string FieldText(const char* field, size_t size) { return std::string(field, strnlen(field, size)); }

std::string TargetPath(const MEASUREDVALUEFILE* file) {
  std::string dir = FieldText(file->PathName, sizeof file->PathName);
  return platform::JoinPath(dir, FieldText(file->FileName, sizeof file->FileName));
}

void TakeSnapshot(Writer& w) {
  w.durable.fileSize = w.written;
  for (size_t i = 0; i < w.sets.size(); ++i) {
    const MEASUREDVALUESET& s = *w.sets[i].set;
    w.durable.counts[i] = s.Count;
    w.durable.ranges[3 * i] = s.xRange;
    w.durable.ranges[3 * i + 1] = s.yRange;
    w.durable.ranges[3 * i + 2] = s.zRange;
  }
}

// Rewrites every set's count and ranges in the file from the snapshot.
bool PatchHeaders(Writer& w, const Snapshot& snap) {
  for (size_t i = 0; i < w.sets.size(); ++i) {
    const SetState& st = w.sets[i];
    std::string count;
    valfile::PutLe(count, snap.counts[i], 4);
    if (!w.file.writeAt(st.headerOffset + valfile::kCountOffset, count.data(), count.size())) return false;
    std::string ranges;
    valfile::PutRange(ranges, snap.ranges[3 * i]);
    valfile::PutRange(ranges, snap.ranges[3 * i + 1]);
    if (!st.pairs) valfile::PutRange(ranges, snap.ranges[3 * i + 2]);
    if (!w.file.writeAt(st.headerOffset + valfile::RangesOffset(st.pairs), ranges.data(), ranges.size())) return false;
  }
  return true;
}

// The recorded counts and ranges go into the headers and the file goes under its own name.
bool Publish(Writer& w, const Snapshot& snap) {
  bool ok = PatchHeaders(w, snap) && w.file.sync();
  if (!w.file.close()) ok = false;
  if (ok) ok = platform::ReplaceFile(w.tmpPath, w.finalPath);
  if (!ok) platform::DeleteFile(w.tmpPath);
  return ok;
}

// A write failed: keep what reached the disk completely, show the error once, and refuse
// everything that follows.
void Fail(BlmHost* owner, Writer& w) {
  w.failed = true;
  w.buffer.clear();
  for (size_t i = 0; i < w.sets.size(); ++i) {
    MEASUREDVALUESET& s = *w.sets[i].set;
    s.Count = w.durable.counts[i];
    s.xRange = w.durable.ranges[3 * i];
    s.yRange = w.durable.ranges[3 * i + 1];
    s.zRange = w.durable.ranges[3 * i + 2];
  }
  if (w.file.isOpen()) {
    if (w.file.truncate(w.durable.fileSize)) {
      Publish(w, w.durable);
    } else {
      (void)w.file.close();  // the file is being thrown away
      platform::DeleteFile(w.tmpPath);
    }
  }
  Box(owner, kWriteError, BLM_BOX_OK | BLM_BOX_ICON_STOP, BLM_ID_OK);
}

bool Flush(Writer& w) {
  if (w.buffer.empty()) return true;
  if (!w.file.write(w.buffer.data(), w.buffer.size())) return false;
  w.written += w.buffer.size();
  w.buffer.clear();
  TakeSnapshot(w);
  return true;
}

void Include(VALUERANGE& r, long double v, bool first) {
  if (first) {
    r.min = r.max = v;
    return;
  }
  if (v <= r.min) r.min = v;
  if (v >= r.max) r.max = v;
}

Writer* WriterOf(MEASUREDVALUEFILE* file) { return file ? static_cast<Writer*>(file->hFile) : nullptr; }

}  // namespace

extern "C" int BEGINSAVEMEASUREDVALUEFILE(BlmHost* owner, MEASUREDVALUEFILE* file) {
  if (!file || file->hFile || file->CountSet == 0) return 0;
  try {
    auto w = std::make_unique<Writer>();
    // The chain must hold CountSet sets of supported types.
    MEASUREDVALUESET* s = file->hMemSetAnchor;
    for (uint32_t i = 0; i < file->CountSet; ++i, s = s->hMemNext) {
      if (!s || valfile::ComponentSize(s->Type) == 0) return 0;
      w->sets.push_back({s, s->bTupel != 0, valfile::ComponentSize(s->Type), 0});
    }
    w->finalPath = TargetPath(file);
    if (platform::FileExists(w->finalPath) &&
        Box(owner, kOverwriteQuestion, BLM_BOX_OKCANCEL, BLM_ID_OK) != BLM_ID_OK)
      return 0;
    w->file = platform::File::CreateTemporaryFor(w->finalPath, &w->tmpPath);
    if (!w->file) return 0;

    std::string head;
    std::string id = valfile::kIdentification;
    head += id;
    head.push_back('\0');
    head.append(valfile::kIdentificationSize - head.size(), ' ');
    head.push_back('\x1A');
    head.push_back('\0');
    valfile::PutLe(head, file->CountSet, 4);
    for (SetState& st : w->sets) {
      st.set->Count = 0;
      st.set->xRange = st.set->yRange = st.set->zRange = VALUERANGE{0, 0};
      st.headerOffset = head.size();
      head += valfile::SetHeaderBytes(*st.set);
    }
    w->durable.counts.assign(w->sets.size(), 0);
    w->durable.ranges.assign(3 * w->sets.size(), VALUERANGE{0, 0});
    if (!w->file.write(head.data(), head.size())) {
      (void)w->file.close();  // the file is being thrown away
      platform::DeleteFile(w->tmpPath);
      Box(owner, kWriteError, BLM_BOX_OK | BLM_BOX_ICON_STOP, BLM_ID_OK);
      return 0;
    }
    w->written = head.size();
    w->durable.fileSize = w->written;
    w->buffer.reserve(kFlushSize + 64);
    file->hFile = w.release();
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

extern "C" int SAVEMEASUREDVALUE(BlmHost* owner, MEASUREDVALUEFILE* file, const MEASUREDVALUE* value) {
  Writer* w = WriterOf(file);
  if (!w || w->failed || !value) return 0;
  w->cursor %= static_cast<uint32_t>(w->sets.size());
  SetState& st = w->sets[w->cursor];
  MEASUREDVALUESET& s = *st.set;
  bool first = s.Count == 0;
  if (s.Type == VALTYPE_COMPLEX_DOUBLE || s.Type == VALTYPE_COMPLEX_EXTENDED) {
    Include(s.xRange, std::atan2(value->x, value->y), first);
    Include(s.yRange, std::sqrt(value->x * value->x + value->y * value->y), first);
  } else {
    Include(s.xRange, value->x, first);
    Include(s.yRange, value->y, first);
    if (!st.pairs) Include(s.zRange, value->z, first);
  }
  unsigned char bytes[30];
  size_t n = st.componentSize;
  valfile::EncodeComponent(s.Type, value->x, bytes);
  valfile::EncodeComponent(s.Type, value->y, bytes + n);
  if (!st.pairs) valfile::EncodeComponent(s.Type, value->z, bytes + 2 * n);
  w->buffer.append(reinterpret_cast<char*>(bytes), st.pairs ? 2 * n : 3 * n);
  ++w->cursor;
  ++s.Count;
  if (w->buffer.size() >= kFlushSize && !Flush(*w)) {
    Fail(owner, *w);
    return 0;
  }
  return 1;
}

extern "C" int ENDSAVEMEASUREDVALUEFILE(BlmHost* owner, MEASUREDVALUEFILE* file) {
  Writer* w = WriterOf(file);
  if (!w) return 0;
  file->hFile = nullptr;
  std::unique_ptr<Writer> owned(w);
  if (w->failed) return 0;
  if (!Flush(*w)) {
    Fail(owner, *w);
    return 0;
  }
  if (!Publish(*w, w->durable)) {
    w->failed = true;
    Box(owner, kWriteError, BLM_BOX_OK | BLM_BOX_ICON_STOP, BLM_ID_OK);
    return 0;
  }
  return 1;
}
