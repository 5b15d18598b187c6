/*
 * Keeps the one loaded block library and the one prepared block that waits for the editor. A
 * template, from the library or made from the selected block, becomes a block record with a list
 * of pins in PrepareBlockInsert; PostInsertCommand announces it and GETINSERTMODEL hands it over.
 * All of this shares one state object, whose raw pending pointers are owned here until taken.
 * INIT_MODELMAN has to run before a library is loaded, since it sets the program directory. The
 * hooks lie outside the state and survive a new start.
 */
#include "documents/modelman.h"

#include <new>

#include "documents/makroinsert.h"
#include "messages/errorproc.h"
#include "editor/bmpman.h"
#include "editor/datamod.h"
#include "editor/modelbmps.h"
#include "editor/pictures.h"
#include "platform/files.h"
#include "platform/picture.h"
#include "platform/progdir.h"

namespace {
ModelManState g_modelman;
ModelManHooks g_hooks;  // kept across INIT_MODELMAN

constexpr int kOrigin = 17;  // the nominal corner a prepared block is laid out from
constexpr unsigned kInfoStyle = platform::BOX_OK | platform::BOX_ICONINFORMATION;

// Each bit swaps one pair of opposite sides, so the two never interfere: with both set, left
// becomes right and top becomes bottom. A pin's position along its side is not changed.
uint8_t MirroredSide(uint8_t side, uint8_t mirror) {
  if (mirror & MIRROR_HORIZONTAL) {
    if (side == SIDE_LEFT) side = SIDE_RIGHT;
    else if (side == SIDE_RIGHT) side = SIDE_LEFT;
  }
  if (mirror & MIRROR_VERTICAL) {
    if (side == SIDE_TOP) side = SIDE_BOTTOM;
    else if (side == SIDE_BOTTOM) side = SIDE_TOP;
  }
  return side;
}

void FreePinList(PinStruct* first) {
  while (first) {
    // The link is read before the record holding it is deleted.
    PinStruct* next = first->hNext;
    delete first;
    first = next;
  }
}

// Only a to z are changed; other bytes stay as they are.
std::string UpperName(const std::string& name) {
  std::string up = name;
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return up;
}
}  // namespace

void PinPictureSize(int pinType, int side, int& width, int& height) {
  if (platform::Picture* p = GETPINBMP(pinType, side)) {
    width = p->width();
    height = p->height();
  } else if (side == SIDE_LEFT || side == SIDE_RIGHT) {
    width = SIDE_PIN_WIDTH;
    height = SIDE_PIN_HEIGHT;
  } else {
    width = END_PIN_WIDTH;
    height = END_PIN_HEIGHT;
  }
}

ModelManState& ModelMan() { return g_modelman; }
void SetModelManHooks(const ModelManHooks& hooks) { g_hooks = hooks; }
const ModelManHooks& ModelManHooksInUse() { return g_hooks; }

// The old contents are released first, because overwriting the state would lose the raw pointers
// of a pending insertion. The main window is carried over, since nothing here could find it again.
void INIT_MODELMAN() {
  EXIT_MODELMAN();
  platform::WindowHandle main = g_modelman.hWndMain;
  g_modelman = ModelManState{};
  g_modelman.hWndMain = main;
  g_modelman.programDir = platform::ProgramDirectory();
}

void EXIT_MODELMAN() {
  if (g_modelman.dialog) CLOSEMODELINSERTBOX();
  // Closing the dialog moves its object to closedDialog, so this reset has to come after it.
  g_modelman.closedDialog.reset();
  DiscardBlockLibrary();
  FreePendingInsert();
}

// Name and table are cleared together, since the dialog takes a non-empty name as a sign of a
// loaded library.
void DiscardBlockLibrary() {
  FreeBlockLibrary(g_modelman.library);
  g_modelman.libraryName.clear();
}

int LoadBlockLibrary(const std::string& fileName, platform::WindowHandle owner) {
  DiscardBlockLibrary();
  std::string path = platform::JoinPath(g_modelman.programDir, fileName);
  int rc = ReadBlockLibrary(path, g_modelman.library);
  if (rc != BIB_OK) {
    FreeBlockLibrary(g_modelman.library);
    // The cursor is restored before the message appears; ShowLibrary relies on this.
    if (g_hooks.waitCursor) g_hooks.waitCursor(false);
    // The read result doubles as the message kind.
    ERRORPROC(owner, static_cast<uint16_t>(rc), kInfoStyle, path.c_str());
    return rc;
  }
  g_modelman.libraryName = UpperName(fileName);
  return 0;
}

// For records still owned by this module. The picture goes with the block, and either pointer may
// be null.
void FreePreparedModel(ModelStruct* model, PinStruct* pinFirst) {
  FreePinList(pinFirst);
  if (model) {
    platform::DestroyPicture(model->hBmp);
    delete model;
  }
}

// insertPosted is left as it is, because a command may still be on its way. If it arrives with
// nothing pending, GETINSERTMODEL hands out null pointers.
void FreePendingInsert() {
  FreePreparedModel(g_modelman.pendingModel, g_modelman.pendingPinFirst);
  g_modelman.pendingModel = nullptr;
  g_modelman.pendingPinFirst = g_modelman.pendingPinLast = nullptr;
}

int PrepareBlockInsert(const BlockTemplate& tmpl, uint8_t mirror) {
  // A preparation nobody took is replaced; it is freed, not forgotten.
  FreePendingInsert();
  if (tmpl.pinCount > BLOCK_PINS_MAX) return -1;
  ModelStruct* model = nullptr;
  PinStruct* first = nullptr;
  PinStruct* last = nullptr;
  try {
    model = new ModelStruct{};
    model->hModelPins.resize(tmpl.pinCount);
    model->hBmp = LoadModelPicture(std::string_view(tmpl.name));
    int w = model->hBmp ? model->hBmp->width() : MODEL_PICTURE_WIDTH;
    int h = model->hBmp ? model->hBmp->height() : MODEL_PICTURE_HEIGHT;
    model->info.ID = 0;
    // A picture of 40 by 50 gives the rectangle 17, 17, 61, 75: the corner plus the picture plus 4
    // and 8.
    model->info.place = Rect16{int16_t(kOrigin), int16_t(kOrigin), int16_t(kOrigin + w + 4), int16_t(kOrigin + h + 8)};
    SetFieldText(model->info.ModelName, std::string_view(tmpl.name));
    SetFieldText(model->info.ModelText, std::string_view(tmpl.description));
    model->info.PinCount = tmpl.pinCount;
    // The mirrored sides are worked out on a copy; the library's template stays as it was read.
    PinTemplate pins[BLOCK_PINS_MAX];
    for (int i = 0; i < tmpl.pinCount; ++i) {
      pins[i] = tmpl.pins[i];
      pins[i].side = MirroredSide(pins[i].side, mirror);
    }
    for (int i = 0; i < tmpl.pinCount; ++i) {
      const PinTemplate& t = pins[i];
      PinStruct* pin = new PinStruct{};
      // The pin joins the list as soon as it exists, so the handler below can free it if a later
      // allocation fails.
      AppendRecord(first, last, pin);
      int dx, dy, pw, ph;
      GETRELPINPOS(t.side, t.position, w, h, dx, dy);
      PinPictureSize(t.direction, t.side, pw, ph);
      pin->info.ID = 0;
      pin->info.place = Rect16{int16_t(kOrigin + dx), int16_t(kOrigin + dy), int16_t(kOrigin + dx + pw),
                               int16_t(kOrigin + dy + ph)};
      pin->info.PinType = t.direction;
      pin->info.PinSide = t.side;
      pin->info.PinToObject = KIND_MODEL;
      // An output pin has the block at its hIn end and an input pin at its hOut end; the other end
      // stays null.
      pin->info.hIn = t.direction == PINDIR_OUTPUT ? model : nullptr;
      pin->info.hOut = t.direction == PINDIR_INPUT ? model : nullptr;
      PinInfo& info = model->hModelPins[static_cast<size_t>(i)];
      info.PinNr = t.number;
      SetFieldText(info.PinText, std::string_view(t.label));
      info.hPin = pin;
    }
  } catch (const std::bad_alloc&) {
    FreePreparedModel(model, first);
    return -1;
  }
  // The result is published only when complete, so a failure leaves nothing pending.
  g_modelman.pendingModel = model;
  g_modelman.pendingPinFirst = first;
  g_modelman.pendingPinLast = last;
  return 0;
}

// The caller owns what it receives. Clearing insertPosted lets the next preparation post a command
// again.
void GETINSERTMODEL(ModelStruct*& model, PinStruct*& pinFirst, PinStruct*& pinLast) {
  model = g_modelman.pendingModel;
  pinFirst = g_modelman.pendingPinFirst;
  pinLast = g_modelman.pendingPinLast;
  g_modelman.pendingModel = nullptr;
  g_modelman.pendingPinFirst = g_modelman.pendingPinLast = nullptr;
  g_modelman.insertPosted = false;
}

// Tells the main window that a block is waiting, unless it already knows.
void PostInsertCommand(platform::WindowHandle window) {
  if (g_modelman.insertPosted || !g_hooks.postCommand) return;
  // The flag is set before the call: if the hook handled the command at once, GETINSERTMODEL would
  // clear it, and setting it afterwards would block later posts.
  g_modelman.insertPosted = true;
  g_hooks.postCommand(window, CMD_INSERT_PREPARED_BLOCK);
}

// Turns the selected block back into a template and sends it down the same path as a library
// block.
int DUPLICATEMODEL() {
  uint8_t kind = KIND_NONE;
  void* ref = nullptr;
  if (!GETSELECTEDOBJECT(kind, ref) || !ref) return -1;
  // Macros are duplicated by macro management, from the macro's file and its pin counts.
  if (kind == KIND_MAKRO) return CopySelectedMakro(*static_cast<const MakroStruct*>(ref));
  if (kind != KIND_MODEL) return -1;
  const ModelStruct* m = static_cast<const ModelStruct*>(ref);
  BlockTemplate tmpl;
  SetFieldText(tmpl.name, FieldText(m->info.ModelName));
  SetFieldText(tmpl.description, FieldText(m->info.ModelText));
  // The smaller of the stored count and the real number of entries is used, then limited to what a
  // template can hold.
  size_t count = m->hModelPins.size() < m->info.PinCount ? m->hModelPins.size() : m->info.PinCount;
  if (count > BLOCK_PINS_MAX) count = BLOCK_PINS_MAX;
  uint8_t n = 0;
  for (size_t i = 0; i < count; ++i) {
    const PinInfo& info = m->hModelPins[i];
    // A pin entry without its pin has no place to copy; the copy leaves it out.
    if (!info.hPin) continue;
    // n counts the copied pins, so gaps close up: of three entries with the second lacking its
    // pin, slots 0 and 1 are filled and pinCount becomes 2.
    PinTemplate& t = tmpl.pins[n++];
    t.direction = info.hPin->info.PinType == PIN_INPUT ? PINDIR_INPUT : PINDIR_OUTPUT;
    t.side = info.hPin->info.PinSide;
    t.number = info.PinNr;
    t.position = static_cast<uint8_t>(GETPINPOS(m->info.place, info.hPin->info.place, t.side));
    SetFieldText(t.label, FieldText(info.PinText));
  }
  tmpl.pinCount = n;
  // No mirroring here: the sides come from the drawing and already include it.
  if (PrepareBlockInsert(tmpl, 0) != 0) {
    ERRORPROC(g_modelman.hWndMain, MSG_BLOCK_NO_MEMORY, kInfoStyle, nullptr);
    return -1;
  }
  PostInsertCommand(g_modelman.hWndMain);
  return 0;
}
