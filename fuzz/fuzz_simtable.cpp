// Fuzz target for the simulation table and signal table readers: the input is a whole file.
// Whatever it holds, a reader either refuses it with file error 13 or takes it completely, and
// what it took is written back to the bytes it was given, except that the writer puts zeros
// after the NUL of a name where the file had other bytes. A signal table that was taken also has
// its save flags rewritten in place: the file then reads as the same table with only the flags
// changed.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "translator/simtable.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_simtable: %s\n", what);
    std::abort();
  }
}

std::string TempPath() {
  static std::string path = "/tmp/fuzz_simtable_" + std::to_string(getpid()) + ".LSG";
  return path;
}

// The writer's bytes are the file's, but for zeros where the file had something after a NUL; and
// what the writer wrote reads back to itself.
template <class Table>
void CheckWrittenBack(std::string_view bytes, const std::string& written, int (*decode)(std::string_view, Table&),
                      std::string (*encode)(const Table&), const char* what) {
  Check(written.size() == bytes.size(), what);
  for (size_t i = 0; i < bytes.size(); ++i) Check(written[i] == bytes[i] || written[i] == '\0', what);
  Table again;
  Check(decode(written, again) == 0 && encode(again) == written, what);
}

void SimTableRoundTrip(std::string_view bytes) {
  SimTable t;
  platform::SetFileError(0);
  if (DecodeSimTable(bytes, t) != 0) {
    Check(platform::FileError() == platform::SYSERR_INVALID_DATA, "simulation table refused without error 13");
    return;
  }
  for (const SimTabElement& r : t.records) {
    Check(r.in.size() <= SIGTAB_MAX_PINS && r.out.size() <= SIGTAB_MAX_PINS, "too many signal indices");
    for (int16_t v : r.in) Check(v >= 0, "negative input index");
    for (int16_t v : r.out) Check(v >= 0, "negative output index");
  }
  CheckWrittenBack<SimTable>(bytes, EncodeSimTable(t), DecodeSimTable, EncodeSimTable,
                            "simulation table does not round-trip");
}

void SignalTableRoundTrip(std::string_view bytes) {
  SignalTable t;
  platform::SetFileError(0);
  if (DecodeSignalTable(bytes, t) != 0) {
    Check(platform::FileError() == platform::SYSERR_INVALID_DATA, "signal table refused without error 13");
    return;
  }
  for (const SignalTabElement& e : t.elements) {
    Check(e.input.size() <= SIGTAB_MAX_PINS && e.output.size() <= SIGTAB_MAX_PINS, "too many entries");
    for (int16_t v : e.input) Check(v >= 0 && v < t.signalCount, "input index outside the signal field");
    for (const SignalTabOutput& o : e.output) Check(o.sig_ind >= 0 && o.sig_ind < t.signalCount, "output index outside");
  }
  CheckWrittenBack<SignalTable>(bytes, EncodeSignalTable(t), DecodeSignalTable, EncodeSignalTable,
                               "signal table does not round-trip");

  std::string path = TempPath();
  Check(platform::WriteFileAtomically(path, std::string(bytes)), "cannot write the scratch file");
  auto saved = [](int32_t id) { return (id & 1) != 0; };
  Check(RewriteSignalSaveFlags(path, saved) == 0, "a valid table was not rewritten");
  for (SignalTabElement& e : t.elements)
    for (SignalTabOutput& o : e.output) o.save = saved(o.node_id) ? 1 : 0;
  auto after = platform::ReadWholeFile(path);
  platform::DeleteFile(path);
  // In place: the same size, the same table with the new flags, and no byte changed but the
  // flags' (two bytes each).
  Check(after && after->size() == bytes.size(), "rewriting changed the file's size");
  SignalTable rewritten;
  Check(DecodeSignalTable(*after, rewritten) == 0 && EncodeSignalTable(rewritten) == EncodeSignalTable(t),
        "rewriting changed more than the save flags");
  size_t outputs = 0, changed = 0;
  for (const SignalTabElement& e : t.elements) outputs += e.output.size();
  for (size_t i = 0; i < bytes.size(); ++i) changed += (*after)[i] != bytes[i];
  Check(changed <= 2 * outputs, "rewriting changed bytes that are no save flags");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view bytes(reinterpret_cast<const char*>(data), size);
  SimTableRoundTrip(bytes);
  SignalTableRoundTrip(bytes);
  return 0;
}
