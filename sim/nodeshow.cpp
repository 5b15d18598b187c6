/*
 * Lets the user choose which outputs of the selected block or macro are ticked in the selection
 * list, and shows an element's current signal values in modeless windows. Both paths start from
 * the editor's selection through SelectedElement. A value window reads its signal indices from the
 * signal table file once, when it opens; a refresh then only looks them up in the engine's signal
 * field. Open windows are owned by g_windows, and a closed one passes through g_retired because
 * its dialog may still be on the call stack. FreeTables tears everything down, a run first.
 */
#include "sim/nodeshow.h"

#include <charconv>
#include <cstring>
#include <new>

#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/records.h"
#include "messages/errorproc.h"
#include "params/formdlg.h"
#include "platform/files.h"
#include "resources/message_kinds.h"
#include "sim/engine.h"
#include "sim/savelist.h"
#include "sim/simdlg.h"
#include "translator/simtable.h"
#include "translator/workfiles.h"

using platform::DialogEvent;
using platform::ModalDialog;

namespace {

NodeShowHooks g_hooks;
// Owns the record of each open value window. Dialog events find their record by searching here, so
// a record must stay listed for as long as its dialog is to react.
std::vector<std::unique_ptr<ElementWerte>> g_windows;
// Records whose window was closed from inside its own dialog call: freed at the next chance.
std::vector<std::unique_ptr<ElementWerte>> g_retired;

constexpr unsigned kInfo = platform::BOX_OK | platform::BOX_ICONINFORMATION;

// What the output selection dialog works on while it is open.
struct SelNodeState {
  // Bit k stands for output k: mask 5 shows outputs 0 and 2 ticked, and a click on output 1 turns
  // it into 7.
  int16_t mask = 0;
  int outputs = 0;
};
SelNodeState g_sel;

// The selected block or macro and its pins; false for anything else.
bool SelectedElement(uint8_t& kind, void*& element, const std::vector<PinInfo>*& pins, uint16_t& id,
                     std::string& name) {
  // When the result is false, pins may still be null, so callers must return before using it.
  if (!GETSELECTEDOBJECT(kind, element) || !element) return false;
  if (kind == KIND_MODEL) {
    auto* m = static_cast<ModelStruct*>(element);
    pins = &m->hModelPins;
    id = m->info.ID;
    name = std::string(FieldText(m->info.ModelName));
    return true;
  }
  if (kind == KIND_MAKRO) {
    auto* m = static_cast<MakroStruct*>(element);
    pins = &m->hMakroPins;
    id = m->info.ID;
    name = std::string(FieldText(m->info.MakroName));
    return true;
  }
  return false;
}

int CountPins(const std::vector<PinInfo>& pins, uint8_t type) {
  int n = 0;
  for (const PinInfo& p : pins)
    if (p.hPin && p.hPin->info.PinType == type) ++n;
  return n;
}

void FreeRetired() { g_retired.clear(); }

ElementWerte* RecordOf(const ModalDialog& dialog) {
  for (auto& w : g_windows)
    if (w->dialog.get() == &dialog) return w.get();
  return nullptr;
}

std::string ValueAt(int16_t index) {
  // The field is fetched anew for each value, since it is null when no run exists. The index -1,
  // stored by GETNODEINDICATION for a pin the table lacks, also shows as "-".
  double* field = SimSignalField();
  if (!field || index < 0 || index >= SimSignalFieldSize()) return "-";
  return DoToStr(field[index]);
}

void ShowValues(ModalDialog& d, const ElementWerte& w) {
  for (int i = 0; i < w.inputCount && i < NODEWERT_MAX_PINS; ++i)
    d.setItemText(NODEWERT_INPUT + i, ValueAt(w.inputSignals[i]));
  for (int j = 0; j < w.outputCount && j < NODEWERT_MAX_PINS; ++j)
    d.setItemText(NODEWERT_OUTPUT + j, ValueAt(w.outputSignals[j]));
}

}  // namespace

void SetNodeShowHooks(NodeShowHooks hooks) { g_hooks = std::move(hooks); }
const NodeShowHooks& NodeShowHooksInUse() { return g_hooks; }
std::vector<std::unique_ptr<ElementWerte>>& ElementWerteList() { return g_windows; }

std::string DoToStr(double value) {
  // "%.9g" as the C locale writes it: the program runs in the user's locale, which may write a
  // decimal comma.
  char text[40];
  // Nine significant digits, trailing zeros dropped: 0.5 gives "0.5" and 1234567890 gives
  // "1.23456789e+09". to_chars writes no terminating zero, so the string is built up to r.ptr.
  auto r = std::to_chars(text, text + sizeof text, value, std::chars_format::general, 9);
  return std::string(text, r.ptr);
}

// ---- Output selection ------------------------------------------------------------------------------

int SelectSaveNode(platform::WindowHandle owner) {
  uint8_t kind = 0;
  void* element = nullptr;
  const std::vector<PinInfo>* pins = nullptr;
  uint16_t id = 0;
  std::string name;
  if (!SelectedElement(kind, element, pins, id, name)) return -1;
  int outputs = CountPins(*pins, PIN_OUTPUT);
  // An element without outputs offers nothing to choose; this counts as success and leaves the
  // selection list untouched.
  if (outputs == 0) return 0;
  if (outputs > NODEWERT_MAX_PINS) outputs = NODEWERT_MAX_PINS;
  int mask = SearchElementNode(element);
  // A negative result means that the element is not listed yet; it is entered with nothing ticked
  // before the dialog opens.
  if (mask < 0) {
    if (!AddSelElement(kind == KIND_MAKRO ? SELKIND_MAKRO : SELKIND_BLOCK, element)) return -1;
    mask = 0;
  }
  // DlgProcSelNode receives no context of its own, so the state reaches it through g_sel. The
  // local mask keeps the starting value for the comparison after the dialog.
  g_sel.mask = static_cast<int16_t>(mask);
  g_sel.outputs = outputs;
  platform::DialogDescription desc;
  if (!SHOWSELNODE(outputs, desc)) return -1;
  try {
    ModalDialog dialog(desc, DlgProcSelNode, owner);
    dialog.run();
  } catch (const std::bad_alloc&) {
    ERRORPROC(owner, MSG_OUT_OF_MEMORY, kInfo, nullptr);
    return -1;
  }
  if (g_sel.mask != mask) SetElementNode(element, g_sel.mask);
  EDITFUNKTIONRUECKSETZEN(1);
  return 0;
}

bool DlgProcSelNode(ModalDialog& d, DialogEvent event, int id) {
  if (event == DialogEvent::Init) {
    for (int k = 0; k < g_sel.outputs; ++k) d.setChecked(SELNODE_CHECK + k, (g_sel.mask >> k) & 1);
    return true;
  }
  if (event != DialogEvent::Command) return false;
  if (id >= SELNODE_CHECK && id < SELNODE_CHECK + g_sel.outputs) {
    int k = id - SELNODE_CHECK;
    g_sel.mask = static_cast<int16_t>(g_sel.mask ^ (1 << k));
    d.setChecked(id, (g_sel.mask >> k) & 1);
    return true;
  }
  // OK and closing keep every click; there is nothing to cancel.
  if (id == platform::BUTTON_OK || id == platform::BUTTON_CANCEL) {
    d.end(1);
    return true;
  }
  return false;
}

// ---- Node value windows --------------------------------------------------------------------------

int GETNODEINDICATION(ElementWerte& w) {
  const WorkFileHooks& h = WorkFileHooksInUse();
  std::string path = platform::ResolveCaseInsensitive(
      SignalTableName(h.openDirectory ? h.openDirectory() : "", GETLAYFILENAME(), false));
  SignalTable table;
  // When the read fails without a file error code, MSG_INVALID_FILE takes its place, so the
  // message number is not 0.
  if (ReadSignalTableFile(path, table) != 0) {
    int err = platform::FileError();
    ERRORPROC(nullptr, static_cast<uint16_t>(err ? err : MSG_INVALID_FILE), kInfo, path.c_str());
    return -1;
  }
  for (const SignalTabElement& e : table.elements) {
    if (e.id != w.id) continue;
    for (int i = 0; i < NODEWERT_MAX_PINS; ++i) {
      // Each slot is written, with -1 past the end of the table's list: an entry with two inputs
      // fills slots 0 and 1 and leaves -1 in the others.
      w.inputSignals[i] = i < static_cast<int>(e.input.size()) ? e.input[static_cast<size_t>(i)] : -1;
      w.outputSignals[i] = i < static_cast<int>(e.output.size()) ? e.output[static_cast<size_t>(i)].sig_ind : -1;
    }
    return 1;
  }
  ERRORPROC(nullptr, MSG_SIGNAL_FILE_ERROR, kInfo, nullptr);
  SETCHANGEC(1);
  return -1;
}

int ShowNodeWert(platform::WindowHandle owner) {
  // Destroys dialogs closed earlier, so this must not run inside a value window's own dialog call.
  FreeRetired();
  uint8_t kind = 0;
  void* element = nullptr;
  const std::vector<PinInfo>* pins = nullptr;
  uint16_t id = 0;
  std::string name;
  if (!SelectedElement(kind, element, pins, id, name)) return -1;
  // An element gets one window at most. A second request only moves the focus there, keeps the
  // indices already read and still returns 0.
  if (ElementWerte* open = SeekElementWert(element)) {
    if (g_hooks.focus && open->window) g_hooks.focus(open->window);
    return 0;
  }
  try {
    auto w = std::make_unique<ElementWerte>();
    w->element = element;
    w->kind = kind;
    w->id = id;
    std::memcpy(w->name, name.data(), std::min(name.size(), sizeof w->name - 1));
    int inputs = std::min(CountPins(*pins, PIN_INPUT), NODEWERT_MAX_PINS);
    int outputs = std::min(CountPins(*pins, PIN_OUTPUT), NODEWERT_MAX_PINS);
    w->pinCount = static_cast<uint8_t>(inputs + outputs);
    w->inputCount = static_cast<uint8_t>(inputs);
    w->outputCount = static_cast<uint8_t>(outputs);
    // The record is still held locally, so a failure up to AddElementWert frees it on return and
    // leaves g_windows as it was.
    if (GETNODEINDICATION(*w) != 1) return -1;
    platform::DialogDescription desc;
    if (!FORMSHOWNODEWERT(desc, NodeWertElement{name, id, inputs, outputs})) return -1;
    w->dialog = std::make_unique<ModalDialog>(desc, DlgProcShowNode, owner);
    // The record must be listed before the dialog is shown or initialised: DlgProcShowNode ignores
    // events of a dialog that RecordOf cannot find, and the fields would miss their first values.
    ElementWerte* rec = AddElementWert(std::move(w));
    if (g_hooks.showModeless) {
      rec->window = g_hooks.showModeless(*rec->dialog, owner);
      if (!rec->window) {
        // The record just added is the last one, so pop_back destroys it together with its dialog.
        // The throw then leads to the out-of-memory message below.
        g_windows.pop_back();
        throw std::bad_alloc();
      }
    } else {
      rec->dialog->initialize();
    }
  } catch (const std::bad_alloc&) {
    ERRORPROC(owner, MSG_OUT_OF_MEMORY, kInfo, nullptr);
    return -1;
  }
  return 0;
}

bool DlgProcShowNode(ModalDialog& d, DialogEvent event, int id) {
  ElementWerte* w = RecordOf(d);
  if (!w) return false;
  if (event == DialogEvent::Init || (event == DialogEvent::Command && id == NODEWERT_REFRESH)) {
    ShowValues(d, *w);
    return true;
  }
  if (event == DialogEvent::Command && (id == NODEWERT_CLOSE || id == platform::BUTTON_CANCEL)) {
    // The record is only moved to g_retired, so d remains valid until this call has returned.
    DelElementWert(w);
    return true;
  }
  return false;
}

bool IsDlgShowNode(platform::WindowHandle window) {
  // Without this check a null handle would match a record that has no window.
  if (!window) return false;
  for (auto& w : g_windows)
    if (w->window == window) return true;
  return false;
}

// The refresh runs through DlgProcShowNode into ShowValues. That path must not add or remove
// windows, as it would invalidate this loop.
void ActualShowNode() {
  for (auto& w : g_windows)
    if (w->dialog) w->dialog->command(NODEWERT_REFRESH);
}

ElementWerte* SeekElementWert(const void* element) {
  for (auto& w : g_windows)
    if (w->element == element) return w.get();
  return nullptr;
}

ElementWerte* AddElementWert(std::unique_ptr<ElementWerte> werte) {
  g_windows.push_back(std::move(werte));
  return g_windows.back().get();
}

void DelElementWert(ElementWerte* werte) {
  for (auto it = g_windows.begin(); it != g_windows.end(); ++it) {
    if (it->get() != werte) continue;
    if (werte->window && g_hooks.closeModeless) g_hooks.closeModeless(werte->window);
    werte->window = nullptr;
    // The call may come from the window's own dialog: its record goes later.
    g_retired.push_back(std::move(*it));
    // After the move the slot holds null, which the searches over g_windows would dereference, so
    // it is erased at once. The erase also invalidates the iterator, hence the return.
    g_windows.erase(it);
    return;
  }
}

void FreeElementWert() {
  while (!g_windows.empty()) DelElementWert(g_windows.back().get());
}

void FreeTables() {
  // A run belongs to its document: it ends completely first.
  if (SimDialogOpen()) EndSimulation();
  FreeElementWert();
  // Must follow FreeElementWert, which only retires the records; in the reverse order the closed
  // dialogs would linger until the next ShowNodeWert or FreeTables.
  FreeRetired();
  FreeSelectedNode();
  FreeSimTable();
}
