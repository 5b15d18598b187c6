/*
 * Turns a macro file, or a macro already in the drawing, into a new macro object with its pins,
 * ready to be inserted. MAKROINSERT gets the pin counts by reading the chosen file,
 * CopySelectedMakro by counting the pins of the given object. Both leave the built object in the
 * pending fields of MakroMan() and post one insert command to the window. Whoever handles that
 * command calls GETINSERTMAKRO, which hands over the object and its pin list and empties the
 * pending fields.
 */
#include "documents/makroinsert.h"

#include <new>

#include "documents/filedlg.h"
#include "documents/makroman.h"
#include "documents/modelman.h"
#include "editor/bmpman.h"
#include "editor/datamod.h"
#include "editor/layfile.h"
#include "messages/errorproc.h"
#include "platform/drawnpictures.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "resources/commands.h"
#include "resources/message_kinds.h"

namespace {

MakroInsertHooks g_hooks;  // kept across INIT_MAKROMAN

constexpr int kOrigin = 17;  // the nominal corner a prepared macro is laid out from
constexpr unsigned kInfo = platform::BOX_OK | platform::BOX_ICONINFORMATION;

// Positions of pins 1..n of one direction on their sides, row n.
constexpr int kSlots[MAX_MAKRO_INPUTS][MAX_MAKRO_INPUTS] = {
    {2},
    {1, 3},
    {1, 2, 3},
    {1, 2, 3, 3},
    {1, 2, 3, 3, 4},
    {1, 2, 3, 2, 3, 4},
    {1, 2, 3, 2, 3, 4, 5},
    {1, 2, 3, 1, 2, 3, 4, 5},
    {1, 2, 3, 1, 2, 3, 4, 5, 6},
};

void Message(platform::WindowHandle owner, uint16_t kind, const std::string& argument) {
  ERRORPROC(owner, kind, kInfo, argument.c_str());
}

bool IsMakroExtension(const std::string& path) { return platform::UpperCase(platform::ExtensionOf(path)) == ".MAK"; }

// The name and directory a macro object would hold for a file.
bool PathIsSafe(const std::string& path) {
  return MakroReferenceIsSafe(platform::StemOf(path), platform::DirectoryOf(path));
}

void PostMakroInsertCommand(platform::WindowHandle window) {
  MakroManState& mm = MakroMan();
  // One posted command is enough: it takes whatever is pending when it is handled, so a second
  // preparation made before that just replaces the first. Without a hook the flag stays clear,
  // since nothing was posted.
  if (mm.insertPosted || !g_hooks.postCommand) return;
  mm.insertPosted = true;
  g_hooks.postCommand(window, CMD_INSERT_PREPARED_MAKRO);
}

// Builds the pending insertion (a preparation nobody took is freed first); the result of
// BuildMacroObject.
int PrepareInsert(const std::string& path, int inputs, int outputs) {
  // BuildMacroObject sets the three pointers to null at its start, so an earlier preparation has
  // to be freed before the call or it would be lost.
  FreePendingMakroInsert();
  MakroManState& mm = MakroMan();
  return BuildMacroObject(path, inputs, outputs, mm.pendingMakro, mm.pendingPinFirst, mm.pendingPinLast);
}

}  // namespace

void MakroInterfaceMessage(platform::WindowHandle owner, int rc, const std::string& path) {
  if (rc == MAKRO_NO_MEMORY) Message(owner, MSG_NO_MEMORY_FOR_FILE, path);
  else if (rc == MAKRO_NOT_A_MAKRO) Message(owner, MSG_NOT_A_MAKRO, path);
  else Message(owner, LoadFailureMessage(-1), path);
}

void SetMakroInsertHooks(const MakroInsertHooks& hooks) { g_hooks = hooks; }
const MakroInsertHooks& MakroInsertHooksInUse() { return g_hooks; }

namespace {
int ReadInterface(const std::string& path, int& inputs, int& outputs) {
  platform::File file = platform::File::Open(path);
  if (!file) return MAKRO_READ_FAILED;
  if (CheckSignature(file) != 0) return MAKRO_READ_FAILED;
  LayoutDirectory dir;
  if (ReadLayoutDirectory(file, dir) != 0) return MAKRO_READ_FAILED;
  const LayoutSectionEntry& symbols = dir.section[SECTION_MAKROIOSYMS];
  // A macro holds no macros: an object standing for such a file would nest them.
  if (symbols.count < 1 || symbols.count > MAX_MAKRO_PINS || dir.section[SECTION_MAKROS].count != 0)
    return MAKRO_NOT_A_MAKRO;
  if (!file.seek(symbols.offset)) return MAKRO_READ_FAILED;
  MakroIOSymStruct* first = nullptr;
  MakroIOSymStruct* last = nullptr;
  int rc = READMAKROIOSYMSTRUCTLIST(file, symbols.count, first, last);
  if (rc != 0) return rc;
  // The pins of a macro object are numbered 1..9 per direction; a file whose symbols do not fit
  // that cannot be placed.
  bool seen[2][MAX_MAKRO_INPUTS + 1] = {};
  int counts[2] = {0, 0};
  rc = MAKRO_READ_OK;
  // The first symbol that does not fit ends the loop. The order of the tests matters: type and
  // number are checked before they index seen, so a number of 0 or 10 never reaches the array. Two
  // inputs with number 2 are refused at the second one, while input 2 and output 2 go together.
  for (const MakroIOSymStruct* s = first; s && rc == MAKRO_READ_OK; s = s->hNext) {
    const int type = s->info.SymbolType, nr = s->info.SymbolNr;
    if (type != SYM_INPUT && type != SYM_OUTPUT) rc = MAKRO_NOT_A_MAKRO;
    else if (nr < 1 || nr > MAX_MAKRO_INPUTS || seen[type][nr]) rc = MAKRO_NOT_A_MAKRO;
    else if (++counts[type] > MAX_MAKRO_INPUTS) rc = MAKRO_NOT_A_MAKRO;
    else seen[type][nr] = true;
  }
  // The symbols were needed only for counting, so the list is freed before the result is looked
  // at, on success and refusal alike.
  FREEMAKROIOSYMSTRUCTLIST(first);
  if (rc != MAKRO_READ_OK) return rc;
  inputs = counts[SYM_INPUT];
  outputs = counts[SYM_OUTPUT];
  return MAKRO_READ_OK;
}
}  // namespace

int ReadMacroInterface(const std::string& path, int& inputs, int& outputs) {
  // Both counts stay 0 unless the whole file was accepted, because ReadInterface stores them as
  // its last step.
  inputs = outputs = 0;
  try {
    return ReadInterface(path, inputs, outputs);
  } catch (const std::bad_alloc&) {
    inputs = outputs = 0;
    return MAKRO_NO_MEMORY;
  }
}

// Pins 1 to 3 go to the left (inputs) or right (outputs) side, those from 4 on to the bottom or
// top. The position depends on the number of pins in the same direction: input 4 of 5 reads
// kSlots[4][3] and gets position 3 on the bottom.
void MakroPinSlot(int direction, int number, int count, int& side, int& position) {
  const bool onSide = number <= 3;
  if (direction == PIN_INPUT) side = onSide ? SIDE_LEFT : SIDE_BOTTOM;
  else side = onSide ? SIDE_RIGHT : SIDE_TOP;
  // Rows are shorter than the table is wide and padded with 0, so number is checked against count
  // too; a pair out of range gives position 0.
  position = count >= 1 && count <= MAX_MAKRO_INPUTS && number >= 1 && number <= count ? kSlots[count - 1][number - 1] : 0;
}

// The pins belong to their list and not to the macro's pin table, so both have to be given. Null
// for both is allowed, as when nothing is pending.
void FreeMacroObject(MakroStruct* makro, PinStruct* pinFirst) {
  FREEPINSTRUCTLIST(pinFirst);
  delete makro;
}

int BuildMacroObject(const std::string& path, int inputs, int outputs, MakroStruct*& makro, PinStruct*& pinFirst,
                     PinStruct*& pinLast) {
  // Set first, so that after any failure the caller holds null pointers and has nothing to free.
  makro = nullptr;
  pinFirst = pinLast = nullptr;
  if (inputs < 0 || outputs < 0 || inputs > MAX_MAKRO_INPUTS || outputs > MAX_MAKRO_OUTPUTS || inputs + outputs == 0)
    return MAKRO_NOT_A_MAKRO;
  const std::string name = platform::StemOf(path);
  const std::string dir = platform::DirectoryOf(path);
  // The fields hold the file's reference whole or not at all.
  if (name.empty() || name.size() >= MAKRONAME_LEN || dir.size() >= MAKROFILEDIR_LEN) return MAKRO_NOT_A_MAKRO;
  MakroStruct* m = nullptr;
  PinStruct* first = nullptr;
  PinStruct* last = nullptr;
  try {
    m = new MakroStruct{};
    // The table gets its full size before the loop, which then fills entry k in place.
    m->hMakroPins.resize(static_cast<size_t>(inputs + outputs));
    const platform::Picture* pic = GETMAKROBMP();
    const int w = pic ? pic->width() : MAKRO_PICTURE_WIDTH;
    const int h = pic ? pic->height() : MAKRO_PICTURE_HEIGHT;
    m->info.ID = 0;
    // The object is 4 wider and 8 higher than its picture, which DRAWMAKRO puts 2 right of and 4
    // below the corner. A picture of 60 by 40 gives the place 17, 17, 81, 65.
    m->info.place = Rect16{int16_t(kOrigin), int16_t(kOrigin), int16_t(kOrigin + w + 4), int16_t(kOrigin + h + 8)};
    SetFieldText(m->info.MakroName, name);
    SetFieldText(m->info.MakroFileDir, dir);
    m->info.PinCount = static_cast<uint8_t>(inputs + outputs);
    // Inputs come first, then outputs, and the numbers start again at 1: with 2 inputs and 1
    // output, k = 0, 1, 2 gives input 1, input 2, output 1.
    for (int k = 0; k < inputs + outputs; ++k) {
      const int direction = k < inputs ? PIN_INPUT : PIN_OUTPUT;
      const int number = k < inputs ? k + 1 : k - inputs + 1;
      int side, position, dx, dy, pw, ph;
      MakroPinSlot(direction, number, direction == PIN_INPUT ? inputs : outputs, side, position);
      GETRELPINPOS(side, position, w, h, dx, dy);
      PinPictureSize(direction, side, pw, ph);
      auto* pin = new PinStruct{};
      // The pin joins the list right after it is made, so the handler below reaches it through
      // first if a later allocation fails.
      AppendRecord(first, last, pin);
      pin->info.ID = 0;
      pin->info.place = Rect16{int16_t(kOrigin + dx), int16_t(kOrigin + dy), int16_t(kOrigin + dx + pw),
                               int16_t(kOrigin + dy + ph)};
      pin->info.PinType = static_cast<uint8_t>(direction);
      pin->info.PinSide = static_cast<uint8_t>(side);
      pin->info.PinToObject = KIND_MAKRO;
      // The macro is the source of its output pins (hIn) and the target of its input pins (hOut);
      // the other end of each pin starts as null.
      pin->info.hIn = direction == PIN_OUTPUT ? m : nullptr;
      pin->info.hOut = direction == PIN_INPUT ? m : nullptr;
      PinInfo& info = m->hMakroPins[static_cast<size_t>(k)];
      info.PinNr = static_cast<uint8_t>(number);
      info.hPin = pin;
    }
  } catch (const std::bad_alloc&) {
    FreeMacroObject(m, first);
    return MAKRO_NO_MEMORY;
  }
  // The results are handed out only when the object is complete.
  makro = m;
  pinFirst = first;
  pinLast = last;
  return MAKRO_READ_OK;
}

// Joins the directory, a slash, the name and ".MAK"; directory "/m" and name "GATE" give
// "/m/GATE.MAK". An unsafe reference gives no path, and the caller has to report that.
std::optional<std::string> MakroFilePath(const MakroStruct& makro) {
  std::string_view name = FieldText(makro.info.MakroName);
  std::string_view dir = FieldText(makro.info.MakroFileDir);
  if (!MakroReferenceIsSafe(name, dir)) return std::nullopt;
  return platform::WithSlash(std::string(dir)) + std::string(name) + ".MAK";
}

int MAKROINSERT(platform::WindowHandle mainWindow) {
  MakroManState& mm = MakroMan();
  try {
    std::string path;
    int rc = GETFILEPATH(mainWindow, path, mm.makroDir, FILEDLG_INSERT_MAKRO, "*.MAK");
    if (rc == 0) {
      // The dialog tells where the user went also after a cancel.
      if (!path.empty()) mm.makroDir = path;
      return -1;
    }
    // The directory is remembered before the file is checked, so the next dialog starts there even
    // if this file is refused.
    mm.makroDir = platform::DirectoryOf(path);
    if (rc == 2) {
      Message(mainWindow, MSG_FILE_NOT_FOUND, path);
      return -1;
    }
    if (!IsMakroExtension(path)) {
      Message(mainWindow, MSG_BAD_EXTENSION, path);
      return -1;
    }
    if (!PathIsSafe(path)) {
      Message(mainWindow, MSG_PATH_NOT_FOUND, path);
      return -1;
    }
    int inputs = 0, outputs = 0;
    rc = ReadMacroInterface(path, inputs, outputs);
    if (rc != MAKRO_READ_OK) {
      MakroInterfaceMessage(mainWindow, rc, path);
      return -1;
    }
    if (PrepareInsert(path, inputs, outputs) != MAKRO_READ_OK) {
      Message(mainWindow, MSG_MAKRO_NO_MEMORY, "");
      return -1;
    }
    PostMakroInsertCommand(mainWindow);
    return 0;
  } catch (const std::bad_alloc&) {
    FreePendingMakroInsert();
    ERRORPROC(mainWindow, MSG_OUT_OF_MEMORY, kInfo, nullptr);
    return -1;
  }
}

int COPYMAKRO(const std::string& path, int inputs, int outputs) {
  platform::WindowHandle owner = MakroMan().owner;
  // This start value stands if an allocation throws before PrepareInsert returns, so that case
  // ends in the memory message below.
  int rc = MAKRO_NO_MEMORY;
  try {
    if (!PathIsSafe(path)) {
      Message(owner, MSG_PATH_NOT_FOUND, path);
      return -1;
    }
    rc = PrepareInsert(path, inputs, outputs);
  } catch (const std::bad_alloc&) {
    // Drops what may still be pending, so that a command already posted does not insert an older
    // preparation.
    FreePendingMakroInsert();
  }
  if (rc == MAKRO_NOT_A_MAKRO) {
    // Pin counts read from a layout file that no macro can have.
    Message(owner, MSG_NOT_A_MAKRO, path);
    return -1;
  }
  if (rc != MAKRO_READ_OK) {
    Message(owner, MSG_MAKRO_NO_MEMORY, "");
    return -1;
  }
  PostMakroInsertCommand(owner);
  return 0;
}

int CopySelectedMakro(const MakroStruct& makro) {
  std::optional<std::string> path;
  try {
    path = MakroFilePath(makro);
  } catch (const std::bad_alloc&) {
    Message(MakroMan().owner, MSG_MAKRO_NO_MEMORY, "");
    return -1;
  }
  if (!path) {
    Message(MakroMan().owner, MSG_PATH_NOT_FOUND,
            std::string(FieldText(makro.info.MakroFileDir)) + std::string(FieldText(makro.info.MakroName)));
    return -1;
  }
  int inputs = 0, outputs = 0;
  // The file is not opened here; the counts come from the pins the object has, and an entry
  // without a pin counts for neither direction.
  for (const PinInfo& info : makro.hMakroPins) {
    if (!info.hPin) continue;
    if (info.hPin->info.PinType == PIN_INPUT) ++inputs;
    else if (info.hPin->info.PinType == PIN_OUTPUT) ++outputs;
  }
  return COPYMAKRO(*path, inputs, outputs);
}

// The caller becomes the owner of the object and its pins. All three are null if the preparation
// was freed after the command was posted, so the caller must expect that. Clearing insertPosted
// lets the next preparation post a command again.
void GETINSERTMAKRO(MakroStruct*& makro, PinStruct*& pinFirst, PinStruct*& pinLast) {
  MakroManState& mm = MakroMan();
  makro = mm.pendingMakro;
  pinFirst = mm.pendingPinFirst;
  pinLast = mm.pendingPinLast;
  mm.pendingMakro = nullptr;
  mm.pendingPinFirst = mm.pendingPinLast = nullptr;
  mm.insertPosted = false;
}

// The pointers are set to null, so a second call finds nothing to free. insertPosted is left as it
// is, because a command already posted is still on its way; GETINSERTMAKRO clears the flag when it
// is handled.
void FreePendingMakroInsert() {
  MakroManState& mm = MakroMan();
  FreeMacroObject(mm.pendingMakro, mm.pendingPinFirst);
  mm.pendingMakro = nullptr;
  mm.pendingPinFirst = mm.pendingPinLast = nullptr;
}
