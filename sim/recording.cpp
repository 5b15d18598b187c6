/*
 * Writes the chosen outputs of a run to one measured-value file. InitSaveNode turns save-list
 * entries into a chain of set records and begins the file, SaveRecordedValues adds a pair to each
 * set per call, and EndSaveNode closes the file and resets the state. That state is g_rec, whose
 * begun flag decides whether the later calls touch a file. The save list must already carry its
 * signal indices when InitSaveNode copies them.
 */
#include "sim/recording.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "messages/errorproc.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "sim/savelist.h"
#include "translator/workfiles.h"
#include "valfile/valfile.h"

namespace {

// file points at the first element of sets and the records point at each other, so sets must not
// be resized while the file is open.
struct Recording {
  bool begun = false;
  bool anyValue = false;
  BlmHost* owner = nullptr;
  MEASUREDVALUEFILE file{};
  std::vector<MEASUREDVALUESET> sets;
  std::vector<int32_t> signals;  // per set: the signal it records
  std::string path;
};
Recording g_rec;

// Zeroes the field first, so the text ends in a NUL; with width 9, a 12-character name keeps its
// first 8.
void SetText(char* field, size_t width, const std::string& text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), text.size() < width ? text.size() : width - 1);
}

}  // namespace

int InitSaveNode(uint16_t n, const std::string& layout, BlmHost* owner) {
  EndSaveNode(false);
  const SaveOutput& save = SaveList();
  if (n == 0 || n > save.count()) return 0;
  std::string dir;
  if (WorkFileHooksInUse().openDirectory) dir = WorkFileHooksInUse().openDirectory();
  while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::string name = GETSAVEWERTENAME();
  if (name.empty()) name = "SaveDat";
  name += ".DAT";
  // Names that do not fit their fields are refused, never cut.
  if (dir.size() >= sizeof g_rec.file.PathName || name.size() >= sizeof g_rec.file.FileName) {
    ERRORPROC(nullptr, MSG_BAD_FILE_NAME, platform::BOX_OK | platform::BOX_ICONEXCLAMATION, (dir + "/" + name).c_str());
    return 0;
  }
  try {
    g_rec.sets.assign(n, MEASUREDVALUESET{});
    g_rec.signals.assign(n, -1);
  } catch (const std::bad_alloc&) {
    g_rec = Recording{};
    ERRORPROC(nullptr, MSG_OUT_OF_MEMORY, platform::BOX_OK | platform::BOX_ICONEXCLAMATION, nullptr);
    return 0;
  }
  platform::DateTime now = platform::LocalDateTime();
  for (uint16_t i = 0; i < n; ++i) {
    const SaveNode& s = save.list[i];
    MEASUREDVALUESET& set = g_rec.sets[i];
    set.Id = s.element;
    SetText(set.strLabel, sizeof set.strLabel, "Zeitfunktion");
    set.CreateDate.day = static_cast<uint8_t>(now.day);
    set.CreateDate.month = static_cast<uint8_t>(now.month);
    set.CreateDate.year = static_cast<uint16_t>(now.year - 1900);
    set.CreateDate.hour = static_cast<uint8_t>(now.hour);
    set.CreateDate.minute = static_cast<uint8_t>(now.minute);
    SetText(set.strFromWhere, sizeof set.strFromWhere, layout);
    SetText(set.strDetailed, sizeof set.strDetailed, std::string(s.name, strnlen(s.name, sizeof s.name)));
    set.MeasuredPoint.Number = s.position;
    set.Ground.Number = s.pin;
    set.Type = VALTYPE_DOUBLE;
    set.bTupel = 1;
    SetText(set.strXAxis, sizeof set.strXAxis, "Zeit t");
    set.Figure = 15;
    // Links the records in list order, the last one to null; sets already has its final size, so
    // the addresses hold.
    set.hMemNext = i + 1 < n ? &g_rec.sets[i + 1] : nullptr;
    g_rec.signals[i] = s.sig;
  }
  g_rec.file.CountSet = n;
  SetText(g_rec.file.FileName, sizeof g_rec.file.FileName, name);
  SetText(g_rec.file.PathName, sizeof g_rec.file.PathName, dir);
  g_rec.file.hMemSetAnchor = g_rec.sets.data();
  g_rec.owner = owner;
  if (BEGINSAVEMEASUREDVALUEFILE(owner, &g_rec.file) != 1) {
    g_rec = Recording{};
    return 0;
  }
  g_rec.begun = true;
  g_rec.path = platform::JoinPath(dir.empty() ? "." : dir, name);
  return 1;
}

int SaveRecordedValues(double time, const double* field, uint16_t size) {
  if (!g_rec.begun) return 1;
  MEASUREDVALUE v{};
  v.x = time;
  for (size_t i = 0; i < g_rec.sets.size(); ++i) {
    int32_t sig = g_rec.signals[i];
    // A signal outside the field is written as 0.0, so the set still gets its pair: with size 5,
    // index 4 is read and index 5 is not.
    v.y = field && sig >= 0 && sig < size ? field[sig] : 0.0;
    if (SAVEMEASUREDVALUE(g_rec.owner, &g_rec.file, &v) != 1) return 0;
    g_rec.anyValue = true;
  }
  return 1;
}

void EndSaveNode(bool removeEmpty) {
  if (g_rec.begun) {
    ENDSAVEMEASUREDVALUEFILE(g_rec.owner, &g_rec.file);
    // The file is ended before it is deleted, and the reset comes last because it clears the path.
    if (removeEmpty && !g_rec.anyValue) platform::DeleteFile(g_rec.path);
  }
  g_rec = Recording{};
}

bool RecordingActive() { return g_rec.begun; }
std::string RecordingPath() { return g_rec.path; }
