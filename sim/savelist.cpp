/*
 * Keeps a choice of outputs and turns it into the list a recording works from. The selection holds
 * a bit mask per element; GetOutputPtr expands it into one entry per chosen output, marks those
 * pins in the layout's signal table file, then looks up their signal indices there and sorts by
 * them. The expansion must come first, because both file steps work from its entries. Selection
 * and save list are separate: clearing one leaves the other as it is.
 */
#include "sim/savelist.h"

#include <cstring>
#include <new>

#include "editor/records.h"
#include "messages/errorproc.h"
#include "params/parfile.h"
#include "platform/files.h"
#include "translator/simtable.h"
#include "translator/workfiles.h"

namespace {

std::vector<SelElementNode> g_selection;
SaveOutput g_save;

const unsigned kExclamation = platform::BOX_OK | platform::BOX_ICONEXCLAMATION;

// The first entry with this address wins. The pointer returned holds only until the selection
// grows or is cleared.
SelElementNode* Find(void* element) {
  for (SelElementNode& n : g_selection)
    if (n.element == element) return &n;
  return nullptr;
}

// The output pins of an element in pin-table order, its identifier and name.
struct ElementView {
  uint16_t id = 0;
  const char* name = nullptr;
  size_t nameLen = 0;
  std::vector<const PinStruct*> outputs;
};

// The kind alone decides how the untyped pointer is cast, and a kind other than SELKIND_MAKRO is
// read as a block; the element must not be null.
ElementView View(const SelElementNode& n) {
  ElementView v;
  const std::vector<PinInfo>* pins = nullptr;
  if (n.kind == SELKIND_MAKRO) {
    auto* m = static_cast<const MakroStruct*>(n.element);
    v.id = m->info.ID;
    v.name = m->info.MakroName;
    v.nameLen = sizeof m->info.MakroName;
    pins = &m->hMakroPins;
  } else {
    auto* m = static_cast<const ModelStruct*>(n.element);
    v.id = m->info.ID;
    v.name = m->info.ModelName;
    v.nameLen = sizeof m->info.ModelName;
    pins = &m->hModelPins;
  }
  for (const PinInfo& p : *pins)
    if (p.hPin && p.hPin->info.PinType == PIN_OUTPUT) v.outputs.push_back(p.hPin);
  return v;
}

int ReadSignals(const std::string& path, SignalTable& table) {
  std::string bytes;
  if (OPENFILEREADING(path, SIGTAB_KENNUNG, SIGTAB_KENNUNG_LEN, false, bytes) != 0) return -1;
  if (DecodeSignalTable(bytes, table) != 0) {
    ERRORPROC(nullptr, MSG_INVALID_FILE, kExclamation, path.c_str());
    return -1;
  }
  return 0;
}

}  // namespace

std::vector<SelElementNode>& SelectedNodes() { return g_selection; }

// Does not look for an existing entry, so SearchElementNode has to be asked first to avoid
// duplicates. The mask starts at 0, which SetOutput skips.
int AddSelElement(uint8_t kind, void* element) {
  try {
    g_selection.push_back(SelElementNode{kind, element, 0});
  } catch (const std::bad_alloc&) {
    ERRORPROC(nullptr, MSG_OUT_OF_MEMORY, kExclamation, nullptr);
    return 0;
  }
  return 1;
}

int SearchElementNode(void* element) {
  SelElementNode* n = Find(element);
  // Going through uint16_t keeps a stored mask of -1 (returned as 65535) apart from the -1 for a
  // missing entry.
  return n ? static_cast<uint16_t>(n->mask) : -1;
}

int SetElementNode(void* element, int16_t mask) {
  SelElementNode* n = Find(element);
  if (!n) return 0;
  n->mask = mask;
  return 1;
}

void FreeSelectedNode() { g_selection.clear(); }

SaveOutput& SaveList() { return g_save; }

uint16_t SetOutput(SaveOutput& out) {
  out.list.clear();
  for (const SelElementNode& n : g_selection) {
    if (n.mask <= 0 || !n.element) continue;
    ElementView v = View(n);
    uint8_t position = 0;
    for (size_t k = 0; k < v.outputs.size() && k < 12; ++k) {
      // Mask 5 on an element with three outputs takes the first and third pin, and they get
      // positions 0 and 1, since position counts chosen outputs only.
      if (!(n.mask & (1 << k))) continue;
      SaveNode s;
      s.pin = v.outputs[k]->info.ID;
      s.element = v.id;
      s.position = position++;
      size_t len = strnlen(v.name, v.nameLen);
      if (len > sizeof s.name - 1) len = sizeof s.name - 1;
      std::memcpy(s.name, v.name, len);
      out.list.push_back(s);
    }
  }
  return out.count();
}

int DosSortSaveNode(const SaveOutput& out, const std::string& lsgPath) {
  // The decoded table is not used further; reading it makes sure the file is valid before its
  // flags are rewritten.
  SignalTable check;
  if (ReadSignals(lsgPath, check) != 0) return -1;
  int rc = RewriteSignalSaveFlags(lsgPath, [&](int32_t node_id) {
    if (node_id < 0 || node_id > 0xffff) return false;
    for (const SaveNode& s : out.list)
      if (s.pin == node_id) return true;
    return false;
  });
  if (rc != 0) {
    int err = platform::FileError();
    ERRORPROC(nullptr, static_cast<uint16_t>(err ? err : MSG_ACCESS_DENIED), kExclamation, lsgPath.c_str());
    return -1;
  }
  return 0;
}

int SortSaveNode(SaveOutput& out, const std::string& lsgPath) {
  SignalTable table;
  if (ReadSignals(lsgPath, table) != 0) return -1;
  // Entries before firstOpen all have their signal, so the search starts there. Each table output
  // serves at most one entry.
  size_t n = out.list.size(), assigned = 0, firstOpen = 0;
  for (const SignalTabElement& rec : table.elements) {
    if (assigned == n) break;
    for (const SignalTabOutput& o : rec.output) {
      for (size_t i = firstOpen; i < n; ++i) {
        SaveNode& s = out.list[i];
        if (s.sig >= 0 || s.pin != o.node_id) continue;
        s.sig = o.sig_ind;
        ++assigned;
        while (firstOpen < n && out.list[firstOpen].sig >= 0) ++firstOpen;
        break;
      }
    }
  }
  // An output the table does not know is never recorded from some other signal.
  std::vector<SaveNode> kept;
  for (const SaveNode& s : out.list)
    if (s.sig >= 0) kept.push_back(s);
  std::vector<SaveNode>& v = kept;
  // Shell sort with halved gaps: 5 entries use gaps 2 and 1, and the pass with gap 1 settles the
  // order.
  size_t m = v.size();
  for (size_t gap = m / 2; gap > 0; gap /= 2)
    for (size_t i = gap; i < m; ++i)
      for (size_t j = i; j >= gap && v[j - gap].sig > v[j].sig; j -= gap) std::swap(v[j - gap], v[j]);
  // Set only after dropping and sorting, so that it equals the list index InitSaveNode uses for
  // the set.
  for (size_t i = 0; i < m; ++i) v[i].setRecord = static_cast<uint16_t>(i);
  out.list = std::move(kept);
  return 0;
}

uint16_t GetOutputPtr(const std::string& layout) {
  try {
    if (SetOutput(g_save) == 0) return 0;
    const WorkFileHooks& h = WorkFileHooksInUse();
    std::string path = platform::ResolveCaseInsensitive(SignalTableName(h.openDirectory ? h.openDirectory() : "", layout, false));
    // A failure in either step empties the list, so that it agrees with the 0 returned.
    if (DosSortSaveNode(g_save, path) != 0 || SortSaveNode(g_save, path) != 0) {
      FreeSaveList();
      return 0;
    }
  } catch (const std::bad_alloc&) {
    FreeSaveList();
    ERRORPROC(nullptr, MSG_OUT_OF_MEMORY, kExclamation, nullptr);
    return 0;
  }
  return g_save.count();
}

void FreeSaveList() { g_save.list.clear(); }
