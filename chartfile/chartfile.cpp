/*
 * Writes a diagram and the values of its curves into one file. SAVEDIAGRAM checks the names,
 * CollectCurves checks the whole curve list and notes what writing each curve needs, and Save then
 * streams the head, the curve sections and the interleaved values through a buffer into a
 * temporary file that replaces the target at the end. All checks come before the file is created,
 * so a refused diagram touches nothing on disk. The curve list and its value sets are only
 * borrowed and must stay unchanged until the call returns.
 */
#include "chartfile/chartfile.h"

#include <cstddef>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "chartkit/cursor.h"
#include "chartkit/graph.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "valfile/format.h"

namespace chartfile {

const char kIdentification[] = "Windows Anwenderprogramm Varlo, Version 1.0, Diagrammdatei";
const char kNoMemory[] = "Zu wenig Speicherplatz !";
const char kWriteError[] = "Schreiben in die Datei nicht m\xF6glich !";

namespace {

const char kErrorCaption[] = "Fehler";
constexpr size_t kFlushSize = 1 << 16;

void Box(BlmHost* owner, const char* text) {
  chartkit::ArrowCursor();
  // The host states its own size; message_box is read only if that size covers the field, so a
  // shorter table is not read past its end.
  if (!owner || owner->size < offsetof(BlmHost, message_box) + sizeof owner->message_box || !owner->message_box) return;
  owner->message_box(owner->context, text, kErrorCaption, BLM_BOX_OK | BLM_BOX_ICON_STOP);
}

struct Curve {
  const CurveRecord* record;
  const MEASUREDVALUESET* set;
  unsigned components;
  size_t size;  // bytes of one component
};

// The curves in list order, each with what writing it needs; false when the list does not match
// the count or a curve cannot be written.
bool CollectCurves(const DiagramRecord& d, std::vector<Curve>& out) {
  size_t n = 0;
  // Counting stops one past curveCount, so a list that loops back on itself ends too: with a count
  // of 2 it stops at 3 and is refused.
  for (const CurveRecord* c = d.firstCurve; c && n <= d.curveCount; c = c->next) ++n;
  if (n != d.curveCount) return false;
  out.reserve(n);
  for (const CurveRecord* c = d.firstCurve; c; c = c->next) {
    const MEASUREDVALUESET* s = c->header;
    if (!s) return false;
    size_t size = chartkit::Graph().componentSize(s->Type);
    // A type without a stored form (10 to 15, beyond 17) has nothing the reader could read.
    if (size == 0 || size > 10 || valfile::ComponentSize(s->Type) != size) return false;
    // Only an empty set may come without value memory, since its values are never fetched.
    if (s->Count && !s->hMemValueAnchor) return false;
    out.push_back(Curve{c, s, s->bTupel != 0 ? 2u : 3u, size});
  }
  return true;
}

std::string Head(const DiagramRecord& d) {
  std::string out(kIdentification);
  out.push_back('\0');
  // Blanks fill up to byte 100 behind the NUL; the two bytes that follow put the record at
  // kRecordOffset, 102.
  out.resize(kIdentificationSize, ' ');
  out.push_back('\x1A');
  out.push_back('\0');
  out += chartkit::EncodeDiagramRecord(d);
  return out;
}

std::string Section(const Curve& c) {
  std::string out(reinterpret_cast<const char*>(c.record->attributes), kAttributesSize);
  out += valfile::SetHeaderBytes(*c.set);
  return out;
}

class Save {
 public:
  Save(BlmHost* owner, DiagramRecord& d) : owner_(owner), d_(d) {}

  int run(const std::string& path, const std::vector<Curve>& curves) {
    file_ = platform::File::CreateTemporaryFor(path, &tmp_);
    if (!file_.isOpen()) return 0;
    // The record points at a member of this object, so each way out must reset openFile before the
    // pointer dangles.
    d_.openFile = &file_;
    if (!write(Head(d_))) return fail(kWriteError);
    for (const Curve& c : curves)
      if (!write(Section(c))) return fail(kWriteError);
    if (!curves.empty()) {
      std::vector<uint32_t> left, next;
      try {
        left.resize(curves.size());
        next.resize(curves.size());
      } catch (const std::bad_alloc&) {
        return fail(kNoMemory);
      }
      size_t unfinished = 0;
      for (size_t i = 0; i < curves.size(); ++i) {
        // left counts whole values still to write, while next counts single components: in a
        // two-component set, value 3 is read from indices 6 and 7.
        left[i] = curves[i].set->Count;
        if (left[i]) ++unfinished;
      }
      const auto& component = chartkit::Graph().component;
      unsigned char encoded[10];
      while (unfinished) {
        // One pass writes one value per unfinished curve. With counts 2 and 1 the order is A0, B0,
        // A1.
        for (size_t i = 0; i < curves.size(); ++i) {
          if (!left[i]) continue;
          const Curve& c = curves[i];
          for (unsigned k = 0; k < c.components; ++k) {
            long double v = component(c.set->hMemValueAnchor, next[i]++, c.set->Type);
            valfile::EncodeComponent(c.set->Type, v, encoded);
            buffer_.append(reinterpret_cast<const char*>(encoded), c.size);
          }
          if (--left[i] == 0) --unfinished;
        }
        // Checked once per pass, so the buffer can exceed kFlushSize by the bytes of one pass.
        if (buffer_.size() >= kFlushSize && !flush()) return fail(kWriteError);
      }
    }
    if (!flush()) return fail(kWriteError);
    bool ok = file_.finish(false);
    d_.openFile = nullptr;
    // The target is replaced only after finish succeeded; otherwise the temporary is dropped and
    // the earlier file stays.
    if (!ok || !platform::ReplaceFile(tmp_, path)) {
      platform::DiscardTemporary(tmp_);
      Box(owner_, kWriteError);
      return 0;
    }
    return 1;
  }

  // A failed save closes and removes the temporary file: an earlier file stays as it was.
  int fail(const char* text) {
    [[maybe_unused]] bool closed = file_.close();  // the save has failed already
    d_.openFile = nullptr;
    platform::DiscardTemporary(tmp_);
    Box(owner_, text);
    return 0;
  }

 private:
  // True may mean only that the bytes are buffered; a disk error then shows up at a later flush.
  bool write(const std::string& bytes) {
    buffer_ += bytes;
    return buffer_.size() < kFlushSize || flush();
  }
  bool flush() {
    if (buffer_.empty()) return true;
    bool ok = file_.write(buffer_.data(), buffer_.size());
    buffer_.clear();
    return ok;
  }

  BlmHost* owner_;
  DiagramRecord& d_;
  platform::File file_;
  std::string tmp_;
  std::string buffer_;
};

}  // namespace

}  // namespace chartfile

extern "C" int SAVEDIAGRAM(BlmHost* window, DiagramRecord* diagram) {
  using namespace chartfile;
  if (!diagram) return 0;
  chartkit::WaitCursor busy;
  // A name that does not fit its field is refused, never cut.
  if (!memchr(diagram->fileName, '\0', sizeof diagram->fileName) || diagram->fileName[0] == '\0' ||
      !memchr(diagram->directory, '\0', sizeof diagram->directory))
    return 0;
  // No bad_alloc may leave through the C interface.
  try {
    std::vector<Curve> curves;
    if (!CollectCurves(*diagram, curves)) return 0;
    std::string path = platform::JoinPath(diagram->directory, diagram->fileName);
    Save save(window, *diagram);
    return save.run(path, curves);
  } catch (const std::bad_alloc&) {
    // Unwinding has already destroyed Save and its file, so the pointer must not stay in the
    // record.
    diagram->openFile = nullptr;
    Box(window, kNoMemory);
    return 0;
  }
}
