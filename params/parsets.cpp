/*
 * Carries out the commands on the numbered parameter sets of the open document: create, open,
 * edit, save and delete. At most one table is current; it lives on the heap behind
 * GETHACTUALPARTAB, is handed over by GETPARAMETERFILE and is freed by PARTABFREE. The selected
 * and changed flags describe that table and must be set together with it. Opening brings the
 * default set up to date, lets the user choose, reads the file and compares a numbered set with
 * the drawing; SETPARAMSET then edits the current table entry by entry. The window and drawing
 * around it are reached through g_hooks.
 */
#include "params/parsets.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <new>

#include "editor/datamod.h"
#include "messages/errorproc.h"
#include "params/formdlg.h"
#include "params/formfile.h"
#include "platform/dialog.h"
#include "platform/files.h"
#include "platform/progdir.h"
#include "platform/textcodec.h"
#include "editor/live.h"
#include "translator/workfiles.h"

namespace {

// One copy for the whole module. Its functions may be unset, so each is tested before it is
// called.
ParSetHooks g_hooks;

constexpr unsigned kExclamation = platform::BOX_OK | platform::BOX_ICONEXCLAMATION;
constexpr unsigned kInformation = platform::BOX_OK | platform::BOX_ICONINFORMATION;
// The longest path the set-path item and the fields of the files take.
constexpr size_t kMaxSetPath = 79;

int Message(uint16_t kind, unsigned style, const std::string& argument = {}) {
  // An empty argument goes on as null, so a message without a text part cannot be given an empty
  // one by mistake.
  return ERRORPROC(g_hooks.owner, kind, style, argument.empty() ? nullptr : argument.c_str());
}

std::string OpenDirectory() {
  std::string dir = g_hooks.openDirectory ? g_hooks.openDirectory() : platform::ProgramDirectory();
  // The file name is appended directly, so the slash must be there. An empty directory stays
  // empty, which leaves a relative name rather than one at the root.
  if (!dir.empty() && dir.back() != '/') dir += '/';
  return dir;
}

Layout DrawingNow() {
  if (g_hooks.layout) return g_hooks.layout();
  Layout l;
  GETONLYLAYOUTDAT(l);
  return l;
}

DefParHooks DefHooks() {
  DefParHooks h;
  // Passes the selection hook on, so that AddMakroParEntry can show the macro whose default set is
  // missing.
  h.selectObject = g_hooks.selectObject;
  return h;
}

void SelectObject(uint16_t id) {
  if (g_hooks.selectObject) g_hooks.selectObject(id);
}

bool SameText(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  // Used for extensions and comments, so ".lpr" equals ".LPR". The cast is needed because toupper
  // is undefined for negative char values, which characters above 127 can have.
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Only exchanges the pointer. The former table must be freed before, or nothing refers to it any
// more.
void SetCurrent(ParTable* table) { SETHACTUALPARTAB(table); }

// A comment of at most 29 characters in its 30-byte field.
void CommentField(const std::string& text, char (&field)[PARCOMMENT_LEN]) {
  // Cutting to 29 characters leaves room for the NUL that SetParField demands; a longer text would
  // be refused whole instead of shortened.
  SetParField(field, PARCOMMENT_LEN, text.substr(0, std::min(text.size(), PARCOMMENT_LEN - 1)));
}

// The document whose sets a command works on.
struct Document {
  std::string base;
  bool isLayout = true;
  bool makroChanged = false;  // the macro name query reported a parameter change
};

// What stops a command on a loaded macro that is in use: New stops when ISCHANGEPAR(1) reports a
// change, Open when the name query did, and DeleteSilently on the same condition as Open but
// without a message.
enum class UsedCheck { New, Open, DeleteSilently };

// Base and kind of the open document; false when nothing is to be done (after its message).
bool DocumentOfCommand(Document& doc, UsedCheck check) {
  // This case is decided first and skips the test for macros in use.
  if (g_hooks.isMakroDown && g_hooks.isMakroDown()) {
    doc.base = GETMAKRODOWNPATH();
    doc.isLayout = false;
    return true;
  }
  int kind = SETKINDOFFILE(0);
  if (kind == FILEKIND_LAYOUT) {
    std::string name;
    GETPARFILENAME(name, 1);
    doc.base = OpenDirectory() + name;
    doc.isLayout = true;
    return true;
  }
  if (kind != FILEKIND_MAKRO) return false;
  std::string name;
  // The result is needed twice: for the test below and by NEWPARAMETERFILEBody, which uses it to
  // decide whether the numbered sets are deleted.
  doc.makroChanged = GETPARFILENAME(name, 0) != 0;
  doc.base = OpenDirectory() + name;
  doc.isLayout = false;
  bool used = g_hooks.isUsedMakro && g_hooks.isUsedMakro(doc.base);
  // Only a loaded file that is also in use goes on to the tests below.
  if (!ISLOADFILE() || !used) return true;
  switch (check) {
    case UsedCheck::New:
      if (!ISCHANGEPAR(1)) return true;
      Message(MSG_MAKRO_USED, kInformation, name);
      return false;
    case UsedCheck::Open:
      if (!doc.makroChanged) return true;
      Message(MSG_MAKRO_USED, kInformation, name);
      return false;
    case UsedCheck::DeleteSilently: return !doc.makroChanged;
  }
  return true;
}

// The default set is written again when the drawing changed since it was written or when there
// is none.
bool DefaultSetUpToDate(const Document& doc, bool deleteNumbered) {
  if (!ISCHANGEPAR(1) && ISPARTABEXIST()) return true;
  // Pending edits are saved and the current table is freed before the set it was built on is
  // replaced.
  ReleaseParTabForChange();
  if (deleteNumbered) DELETEWORKPARFILE(doc.base, doc.isLayout);
  int rc = CREATEDEFPARFILE(doc.base, doc.isLayout, DrawingNow(), DefHooks());
  // CREATEDEFPARFILE shows its own message for 0 but none for an empty drawing.
  if (rc == -1) Message(MSG_NOTHING_TO_TRANSLATE, kExclamation);
  if (rc != 1) return false;
  // Both flags change only after the set was written, so the next command tries again after a
  // failure.
  SETCHANGEPAR(0);
  SETPARTABEXIST(1);
  return true;
}

bool PathFits(const std::string& path) {
  // Exactly 79 characters pass; with the NUL they fill an 80-byte field.
  if (path.size() <= kMaxSetPath) return true;
  Message(MSG_PATH_NOT_FOUND, kExclamation, path);
  return false;
}

// The set list dialog: a row's button ends it with the row, "Abbrechen" and closing with -2.
// In choice mode the pressed row's comment becomes the open set's comment.
int RunSetList(const std::vector<ParFileRow>& rows, bool deletion, bool takeComment) {
  platform::DialogDescription desc;
  if (SHOWPARFILE(rows, deletion, desc) != 1) return -2;
  // The choice list has one row more than `rows`, for the default set: with three sets, row 3 is
  // the default. A deletion offers only rows 0 to 2.
  const int shown = static_cast<int>(rows.size()) + (deletion ? 0 : 1);
  // Escape and closing arrive as the cancel command, so they take the same path as the button and
  // end with -2.
  desc.escapeCommand = platform::BUTTON_CANCEL;
  desc.closeCommand = platform::BUTTON_CANCEL;
  platform::ModalDialog dialog(std::move(desc), [shown, takeComment](platform::ModalDialog& d, platform::DialogEvent ev, int id) {
    if (ev == platform::DialogEvent::Init) {
      for (int i = 0; i < shown; ++i) d.setTextLimit(PARFILEDLG_COMMENT + i, PARCOMMENT_CHARS);
      return true;
    }
    if (ev != platform::DialogEvent::Command) return false;
    // The buttons have consecutive numbers, so the distance from the first one is the row.
    int row = id - PARFILEDLG_BUTTON;
    if (row >= 0 && row < shown) {
      if (takeComment) {
        // Encoded first and cut afterwards, so the limit counts the bytes the file will hold.
        std::string c = platform::EncodeCp1252(d.itemText(PARFILEDLG_COMMENT + row));
        c = c.substr(0, std::min<size_t>(c.size(), PARCOMMENT_CHARS));
        if (SameText(c, "Default Parametertabelle")) c = "ohne Kommentar";
        // The comment takes effect at once, even though the set is opened later.
        // SELECTLAYPARFILENR reads it back to see whether it was edited.
        SETPARTABCOMMENT(c);
      }
      d.end(row);
      return true;
    }
    // "Abbrechen", closing and anything else that would end the dialog choose nothing.
    d.end(-2);
    return true;
  }, g_hooks.owner);
  return dialog.run();
}

// The comment of a set file's bytes (behind its identifier), NUL forced.
std::string CommentOf(const std::string& bytes) {
  // Identifier and comment together need 15 + 30 = 45 bytes. The scan below ends after 29
  // characters, with or without a NUL.
  if (bytes.size() < PARFILE_KENNUNG_LEN + PARCOMMENT_LEN) return {};
  const char* c = bytes.data() + PARFILE_KENNUNG_LEN;
  size_t n = 0;
  while (n < PARCOMMENT_LEN - 1 && c[n] != '\0') ++n;
  return std::string(c, n);
}

// Opens a set quietly for a list: the row's comment, or false (a foreign or short file has
// had its message).
bool ListedSet(const std::string& path, std::string& comment) {
  std::string bytes;
  // A missing file goes unmentioned here. Only the identifier and the room for the comment are
  // checked; damage further back shows when the set is opened.
  if (OPENFILEREADING(path, PARFILE_KENNUNG, PARFILE_KENNUNG_LEN, true, bytes) != 0) return false;
  if (bytes.size() < PARFILE_KENNUNG_LEN + PARCOMMENT_LEN) {
    Message(MSG_INVALID_FILE, kExclamation, path);
    return false;
  }
  comment = CommentOf(bytes);
  return true;
}

std::string EntryName(const ParSetEntry& e) { return std::string(FormFieldText(e.rhd.name, BLM_NAME_SIZE)); }

// The form dialog on one block entry: its data go into the current form record, and back after
// "OK" or "Weiter".
int EditBlockEntry(ParSetEntry& e) {
  // Works in the shared form record, so whatever it held before is lost.
  FormularRecord& f = FormFile().Formular;
  f = FormularRecord{};
  std::memcpy(f.name, e.rhd.name, std::min(sizeof f.name, sizeof e.rhd.name));
  f.name[FORMNAME_LEN - 1] = '\0';
  std::memcpy(f.AbtastText, e.AbtastText, PARABTAST_LEN);
  f.pcnt = e.rhd.pcnt;
  f.icnt = e.rhd.icnt;
  // Copied, not moved, so the entry still has its values when the dialog is cancelled.
  f.Names = e.Names;
  f.Werte = e.Werte;
  f.InWerte = e.InWerte;
  int r = RunFormDialog(g_hooks.owner, f);
  // Only the sampling text and the two value arrays come back; names and counts remain those of
  // the entry.
  if (r == FORMDLG_OK || r == FORMDLG_NEXT) {
    std::memcpy(e.AbtastText, f.AbtastText, PARABTAST_LEN);
    e.Werte = f.Werte;
    e.InWerte = f.InWerte;
  }
  // Emptied after every outcome, so the next user of the record finds no leftover arrays.
  f.Names.clear();
  f.Werte.clear();
  f.InWerte.clear();
  return r;
}

void RemoveEntry(ParTable& t, size_t i) {
  const ParSetEntry& e = t.entries[i];
  if (e.rhd.ktyp == BLM_KTYP_MACRO && e.rhd.ParTabNr > 0 && e.rhd.ParTabNr < t.heads.size()) {
    uint16_t nr = e.rhd.ParTabNr;
    // The heads behind the removed one move down by one, and the entries pointing at them must
    // follow. When head 2 of 3 goes, the entry with ParTabNr 3 gets 2.
    t.heads.erase(t.heads.begin() + nr);
    for (ParSetEntry& o : t.entries)
      if (o.rhd.ktyp == BLM_KTYP_MACRO && o.rhd.ParTabNr > nr) --o.rhd.ParTabNr;
  }
  // Comes last because `e` refers to this element.
  t.entries.erase(t.entries.begin() + static_cast<std::ptrdiff_t>(i));
}

// Returns 0 with the table possibly half changed; COMPARE_PARAMTAB then empties it. Entries that
// no longer match go first, so that an element whose identifier was given again is then added as
// new.
int ComparedOrFreed(ParTable& t, bool& ask) {
  Layout lay = DrawingNow();
  if (LiveCount(lay.hModelFirst) == 0 && LiveCount(lay.hMakroFirst) == 0) return 0;
  if (t.heads.empty()) return 0;
  auto askOnce = [&ask]() {
    // The user is asked at the first difference only, and later ones follow that answer. A caller
    // passing `ask` as false gets no question at all.
    if (!ask) return true;
    ask = false;
    return Message(MSG_PARSET_OUTDATED, platform::BOX_OKCANCEL | platform::BOX_ICONQUESTION) == platform::BUTTON_OK;
  };
  // Entries without their element: the identifier is gone, or now belongs to an element of
  // another name (identifiers are given again after deletions).
  for (size_t i = 0; i < t.entries.size();) {
    const ParSetEntry& e = t.entries[i];
    std::string name = EntryName(e);
    bool found = false;
    if (e.rhd.ktyp == BLM_KTYP_BLOCK) {
      for (ModelStruct* m : LiveList<ModelStruct>(lay.hModelFirst))
        if (m->info.ID == e.rhd.kid && FieldText(m->info.ModelName) == name) found = true;
    } else if (e.rhd.ktyp == BLM_KTYP_MACRO) {
      for (MakroStruct* m : LiveList<MakroStruct>(lay.hMakroFirst))
        if (m->info.ID == e.rhd.kid && FieldText(m->info.MakroName) == name) found = true;
    }
    if (found) {
      // Advances only past entries that stay. After a removal, `i` already names the next entry.
      ++i;
      continue;
    }
    if (!askOnce()) return 0;
    RemoveEntry(t, i);
  }
  auto has = [&t](int32_t kid, uint16_t ktyp, std::string_view name) {
    for (const ParSetEntry& e : t.entries)
      if (e.rhd.kid == kid && e.rhd.ktyp == ktyp && EntryName(e) == name) return true;
    return false;
  };
  // Blocks new to the set get their form's defaults and the form dialog.
  for (ModelStruct* m : LiveList<ModelStruct>(lay.hModelFirst)) {
    std::string name(FieldText(m->info.ModelName));
    // Runs for each block, including those already in the set, so one block without a form ends
    // the comparison. It must also come before READFORMULAR, which reads the form found here.
    if (!SEEKFORMULAR(name)) {
      Message(MSG_NO_FORM_FOR_BLOCK, kExclamation, name);
      return 0;
    }
    if (has(m->info.ID, BLM_KTYP_BLOCK, name)) continue;
    if (!askOnce()) return 0;
    SelectObject(m->info.ID);
    if (READFORMULAR(FormFile().FormPath) != 1) return 0;
    ParSetEntry e = EntryFromFormular(m->info.ID);
    // Cancelling the form dialog gives up the whole comparison, not only this block.
    if (EditBlockEntry(e) == FORMDLG_CANCEL) return 0;
    t.entries.push_back(std::move(e));
  }
  // Macros new to the set: their default set must exist; the user chooses which set they use.
  for (MakroStruct* m : LiveList<MakroStruct>(lay.hMakroFirst)) {
    std::string name(FieldText(m->info.MakroName));
    if (has(m->info.ID, BLM_KTYP_MACRO, name)) continue;
    if (!askOnce()) return 0;
    SelectObject(m->info.ID);
    if (AddMakroParEntry(t, *m, DefHooks()) != 1) return 0;
    // AddMakroParEntry appends the head at the end, so the last one belongs to this macro. The
    // reference holds because nothing is appended before the next round.
    ParTabHead& h = t.heads.back();
    std::string ext = ".MPR";
    if (SELECTMAKPARFILENR(std::string(FormFieldText(h.tabname, BLM_TABNAME_SIZE)), ext) != 1) return 0;
    // The entry already names the default set, so only another choice has to be stored.
    if (ext != ".MPR") {
      SETPARTABCHANGED(1);
      SetParField(h.tabext, BLM_TABEXT_SIZE, ext);
    }
  }
  // Entries were removed and added, so both counts are taken afresh before the table can be
  // written.
  t.heads[0].All = static_cast<uint16_t>(t.heads.size() - 1);
  t.heads[0].kcnt = static_cast<uint16_t>(t.entries.size());
  SORT_PARAMTAB(t);
  return 1;
}

}  // namespace

// The commands' bodies; their callers turn running out of memory into message 317.
static int SAVEPARFILEBody();
static int NEWPARAMETERFILEBody();
static int DELETEPARAMETERFILEBody();
static int QuerySaveBody(const std::string& path, const std::string& comment);

void SetParSetHooks(const ParSetHooks& hooks) { g_hooks = hooks; }
ParSetHooks& ParSetHooksInUse() { return g_hooks; }

// Null when no set is open. The pointer is stored untyped, so only a ParTable may ever be put
// there.
ParTable* CurrentParTable() { return static_cast<ParTable*>(GETHACTUALPARTAB()); }

std::string NumberedParSetPath(const std::string& base, bool isLayout, int number) {
  // Base and extension are simply joined, giving names from ".L00" to ".L09" for a layout and
  // ".M00" to ".M09" for a macro.
  return base + NumberedParExtension(isLayout ? 'L' : 'M', number);
}

int PARTABFREE(ParTable* table) {
  if (!table) {
    Message(MSG_PARAMETER_308, kExclamation);
    return 0;
  }
  // Cleared before the delete, so the current pointer never refers to a freed table. The table
  // must come from new, as the next line deletes it.
  if (table == CurrentParTable()) SetCurrent(nullptr);
  delete table;
  return 1;
}

// Asks nothing and saves nothing: pending edits are dropped together with the changed flag.
// Callers that want to keep them must save first.
void QUERYFREEPARTAB() {
  if (CurrentParTable()) PARTABFREE(CurrentParTable());
  if (!ISPARTABSELECTED()) return;
  SETPARTABSELECTED(0);
  SETPARTABCHANGED(0);
}

void ReleaseParTabForChange() {
  // Must come before QUERYFREEPARTAB, which deletes the table and clears the flags that saving
  // depends on.
  if (ISPARTABSELECTED() && ISPARTABCHANGED()) SAVEPARFILE();
  QUERYFREEPARTAB();
}

static int SAVEPARFILEBody() {
  // Nothing selected or nothing changed counts as success.
  if (!ISPARTABSELECTED() || !ISPARTABCHANGED()) return 1;
  ParTable* t = CurrentParTable();
  if (!t) return 1;
  char comment[PARCOMMENT_LEN];
  CommentField(GETPARTABCOMMENT(), comment);
  // On failure the changed flag stays set, so the edits still count as unsaved. The path is the
  // one GETPARAMETERFILE stored on opening.
  if (WRITEPARTAB(GETPARAMETERFILEPATH(), comment, *t) != 1) return -1;
  SETPARTABCHANGED(0);
  return 1;
}

// Returns 0 when saved, 1 when the user declined and -1 when the user cancelled or saving failed.
// Only a negative result should stop the caller.
int QUERYSAVEPARFILE(const std::string& path, const std::string& comment) {
  try {
    return QuerySaveBody(path, comment);
  } catch (const std::bad_alloc&) {
    Message(MSG_OUT_OF_MEMORY, kExclamation);
    return -1;
  }
}

static int QuerySaveBody(const std::string& path, const std::string& comment) {
  int answer = Message(MSG_SAVE_CHANGES, platform::BOX_YESNOCANCEL | platform::BOX_ICONQUESTION, path);
  if (answer == platform::BUTTON_YES) {
    ParTable* t = CurrentParTable();
    char field[PARCOMMENT_LEN];
    CommentField(comment, field);
    if (!t || WRITEPARTAB(path, field, *t) != 1) return -1;
    SETPARTABCHANGED(0);
    return 0;
  }
  if (answer == platform::BUTTON_NO) {
    // Declining clears the flag although the edited table stays in memory, so a later release will
    // not save it after all.
    SETPARTABCHANGED(0);
    return 1;
  }
  return -1;
}

int GETDEFPARTAB(const std::string& base, bool isLayout, char (&comment)[PARCOMMENT_LEN], ParTable& table) {
  return READPARTAB(base + (isLayout ? ".LPR" : ".MPR"), comment, table);
}

void DELETEWORKPARFILE(const std::string& base, bool isLayout) {
  for (int n = 0; n < PARFILE_SLOTS; ++n) {
    if (!ExistParFile(n)) continue;
    std::string path = platform::ResolveCaseInsensitive(NumberedParSetPath(base, isLayout, n));
    std::string bytes;
    // Deletes only files that begin with the parameter set identifier; a foreign file under such a
    // name stays.
    if (OPENFILEREADING(path, PARFILE_KENNUNG, PARFILE_KENNUNG_LEN, true, bytes) == 0) platform::DeleteFile(path);
  }
  // All slots count as free afterwards, including those whose file was left in place.
  EmptyParFileTab();
}

int CreateNumberedParSet(const std::string& base, bool isLayout, int number, const std::string& comment) {
  if (number < 0 || number >= PARFILE_SLOTS) return 0;
  std::string path = NumberedParSetPath(base, isLayout, number);
  if (!PathFits(path)) return 0;
  try {
    char defComment[PARCOMMENT_LEN];
    ParTable table;
    // The new set is a copy of the default set as it stands on disk, with its own comment, so the
    // default must be brought up to date before. The current table is not touched.
    if (GETDEFPARTAB(base, isLayout, defComment, table) != 0) return 0;
    char field[PARCOMMENT_LEN];
    CommentField(comment, field);
    if (WRITEPARTAB(path, field, table) != 1) return 0;
  } catch (const std::bad_alloc&) {
    Message(MSG_OUT_OF_MEMORY, kExclamation);
    return 0;
  }
  // The slot is marked only once the file exists, so a failed write leaves it free.
  if (!ExistParFile(number)) SetParFile(number);
  return 1;
}

static int NEWPARAMETERFILEBody() {
  Document doc;
  if (!DocumentOfCommand(doc, UsedCheck::New)) return -1;
  // The numbered sets are deleted only for a macro whose name query reported a parameter change.
  // This may free slots, so it has to happen before the first free one is looked up.
  if (!DefaultSetUpToDate(doc, !doc.isLayout && doc.makroChanged)) return -1;
  int n = GetFirstFreeParFile();
  // The slots are 0 to 9, so a larger number means that none is free.
  if (n > 9) {
    Message(MSG_PARSETS_FULL, kExclamation);
    return -1;
  }
  std::string comment;
  platform::ModalDialog dialog(NewParTabDialog(n), [&comment](platform::ModalDialog& d, platform::DialogEvent ev, int id) {
    if (ev == platform::DialogEvent::Init) {
      d.setTextLimit(NEWPARTAB_COMMENT, PARCOMMENT_CHARS);
      return true;
    }
    if (ev != platform::DialogEvent::Command) return false;
    if (id == platform::BUTTON_OK) {
      comment = platform::EncodeCp1252(d.itemText(NEWPARTAB_COMMENT));
      d.end(1);
    } else {
      // Any command other than OK ends the dialog with 0 and creates nothing.
      d.end(0);
    }
    return true;
  }, g_hooks.owner);
  if (dialog.run() != 1) return -1;
  return CreateNumberedParSet(doc.base, doc.isLayout, n, comment) == 1 ? 0 : -1;
}

// The result is a row of the list, not a slot number: with slots 0 and 4 in use, row 1 stands for
// slot 4. The slot must be taken from `ext`.
int SELECTLAYPARFILENR(const std::string& base, std::string& ext, bool isLayout, bool deletion) {
  std::vector<ParFileRow> rows;
  for (int n = 0; n < PARFILE_SLOTS; ++n) {
    if (!ExistParFile(n)) continue;
    std::string comment;
    // A slot whose file cannot be listed is given free, which brings the slot table back in line
    // with the disk.
    if (ListedSet(platform::ResolveCaseInsensitive(NumberedParSetPath(base, isLayout, n)), comment))
      rows.push_back({NumberedParExtension(isLayout ? 'L' : 'M', n), comment});
    else
      DelParFile(n);
  }
  if (deletion && rows.empty()) {
    Message(MSG_NO_PARFILE, kExclamation);
    return -1;
  }
  int r = RunSetList(rows, deletion, !deletion);
  if (r < 0) return -1;
  if (!deletion && r == static_cast<int>(rows.size())) {
    ext = isLayout ? ".LPR" : ".MPR";
    // The default set's row gets 10 added, which keeps it apart from the numbered rows 0 to 9.
    // With three sets the default is row 3 and returns 13.
    return r + 10;
  }
  if (r >= static_cast<int>(rows.size())) return -1;
  ext = rows[static_cast<size_t>(r)].ext;
  // By now the open set's comment is the text of the chosen row. When it differs from the file's,
  // it was edited in the list and has to be saved.
  if (!deletion && !SameText(GETPARTABCOMMENT(), rows[static_cast<size_t>(r)].comment)) SETPARTABCHANGED(1);
  return r;
}

int SELECTMAKPARFILENR(const std::string& base, std::string& ext) {
  std::vector<ParFileRow> rows;
  for (int n = 0; n < PARFILE_SLOTS; ++n) {
    std::string comment;
    std::string path = platform::ResolveCaseInsensitive(NumberedParSetPath(base, false, n));
    // Looks on disk for each possible name instead of asking ExistParFile, and leaves the slot
    // table alone.
    if (platform::FileExists(path) && ListedSet(path, comment)) rows.push_back({NumberedParExtension('M', n), comment});
  }
  // The last argument keeps the comment of the open set from being replaced while a macro's set is
  // chosen.
  int r = RunSetList(rows, false, false);
  // Leaves `ext` as it was, so the caller keeps its former choice.
  if (r < 0) return 0;
  ext = r < static_cast<int>(rows.size()) ? rows[static_cast<size_t>(r)].ext : std::string(".MPR");
  return 1;
}

int COMPARE_PARAMTAB(ParTable& table, bool& ask) {
  try {
    if (ComparedOrFreed(table, ask) == 1) return 1;
  } catch (const std::bad_alloc&) {
    Message(MSG_OUT_OF_MEMORY, kExclamation);
  }
  // The comparison may have stopped after removing or adding entries, so the half-changed table is
  // not handed back.
  table = ParTable{};
  return 0;
}

int GETPARAMETERFILE() {
  Document doc;
  if (!DocumentOfCommand(doc, UsedCheck::Open)) return -1;
  // Asked before DefaultSetUpToDate, which would otherwise save pending edits without a question.
  // Answering no clears the changed flag, so nothing is written there either.
  if (ISPARTABSELECTED() && ISPARTABCHANGED() && QUERYSAVEPARFILE(GETPARAMETERFILEPATH(), GETPARTABCOMMENT()) < 0)
    return -1;
  if (!DefaultSetUpToDate(doc, false)) return -1;
  std::string ext;
  int r = SELECTLAYPARFILENR(doc.base, ext, doc.isLayout, false);
  if (r < 0) return -1;
  std::string path = doc.base + ext;
  if (!PathFits(path)) return -1;
  try {
    // Owned here until the end, so each early return frees it.
    auto table = std::make_unique<ParTable>();
    char fileComment[PARCOMMENT_LEN];
    // Taken aside because it may just have been edited in the list, and set again once the former
    // table is gone.
    std::string chosenComment = GETPARTABCOMMENT();
    QUERYFREEPARTAB();
    SETPARTABCOMMENT(chosenComment);
    std::string located = platform::ResolveCaseInsensitive(path);
    // The former set is already closed at this point, so a failure leaves no set open.
    if (READPARTAB(located, fileComment, *table) != 0) return -1;
    // The default set is taken as read: it is not compared with the drawing and not written back,
    // and SETPARAMSET refuses to edit it.
    if (r >= 10) {
      SETPARAMETERFILEPATH(located);
      SETPARTABEXT(ext);
      SETPARTABCOMMENT(std::string(FormFieldText(fileComment, PARCOMMENT_LEN)));
      SETDEFPARTABSELECTED(1);
      SETPARTABSELECTED(1);
      SETPARTABCHANGED(0);
      // Ownership passes to the current pointer; from here on PARTABFREE deletes the table.
      SetCurrent(table.release());
      return r;
    }
    bool ask = true;
    if (COMPARE_PARAMTAB(*table, ask) != 1) {
      SETPARTABSELECTED(0);
      SETPARTABCHANGED(0);
      return -1;
    }
    SETPARAMETERFILEPATH(located);
    SETPARTABEXT(ext);
    SETDEFPARTABSELECTED(0);
    SETPARTABSELECTED(1);
    // The set as compared is written back at once; a comment edited in the list stays pending
    // until the set is saved.
    bool written = WRITEPARTAB(located, fileComment, *table) == 1;
    std::string fileText(FormFieldText(fileComment, PARCOMMENT_LEN));
    // Still counts as changed when writing failed or the comment was edited. A comment differing
    // only in upper and lower case counts as the same.
    SETPARTABCHANGED(!written || !SameText(GETPARTABCOMMENT(), fileText) ? 1 : 0);
    SetCurrent(table.release());
    return r;
  } catch (const std::bad_alloc&) {
    Message(MSG_OUT_OF_MEMORY, kExclamation);
    SETPARTABSELECTED(0);
    return -1;
  }
}

// Edits the entry of `id` and then puts the next entry's identifier into `id`. Returns 1 to go on,
// 0 when the user cancelled and -1 when the entry or its head cannot be found.
int SeekParamSet(uint16_t& id, int& dialogResult) {
  ParTable* t = CurrentParTable();
  size_t i = 0;
  if (t)
    while (i < t->entries.size() && t->entries[i].rhd.kid != id) ++i;
  if (!t || i == t->entries.size()) {
    Message(MSG_PARSET_INVALID, kExclamation);
    SETPARTABCHANGED(1);
    return -1;
  }
  ParSetEntry& e = t->entries[i];
  if (e.rhd.ktyp == BLM_KTYP_BLOCK) {
    dialogResult = EditBlockEntry(e);
    if (dialogResult == FORMDLG_CANCEL) return 0;
  } else if (e.rhd.ktyp == BLM_KTYP_MACRO) {
    // Tested before indexing. 0 would reach the document's own head, a larger number would read
    // beyond the array.
    if (e.rhd.ParTabNr == 0 || e.rhd.ParTabNr >= t->heads.size()) {
      Message(MSG_PARSET_INVALID, kExclamation);
      return -1;
    }
    ParTabHead& h = t->heads[e.rhd.ParTabNr];
    std::string ext(FormFieldText(h.tabext, BLM_TABEXT_SIZE));
    std::string chosen = ext;
    // `dialogResult` is not touched for a macro, so the value from before stays and SETPARAMSET
    // walks on to the next entry.
    if (SELECTMAKPARFILENR(std::string(FormFieldText(h.tabname, BLM_TABNAME_SIZE)), chosen) != 1) return 0;
    if (chosen != ext) {
      SETPARTABCHANGED(1);
      SetParField(h.tabext, BLM_TABEXT_SIZE, chosen);
    }
  }
  // Wraps around at the end: with three entries, index 2 is followed by (2 + 1) % 3 = 0. A single
  // entry is its own successor.
  id = static_cast<uint16_t>(t->entries[(i + 1) % t->entries.size()].rhd.kid);
  return 1;
}

int SETPARAMSET() {
  if (!ISPARTABSELECTED()) {
    Message(MSG_NO_PARTAB_SELECTED, kExclamation);
    return 0;
  }
  if (SameText(GETPARTABEXT(), ".MPR") || SameText(GETPARTABEXT(), ".LPR")) {
    Message(MSG_DEFAULT_SET_READONLY, kExclamation);
    return 0;
  }
  // The drawing changed since its default set was written, so the open set may no longer match. It
  // is saved if needed and closed, and has to be opened again before editing.
  if (ISCHANGEPAR(1)) {
    ReleaseParTabForChange();
    SETPARTABSELECTED(0);
    return -1;
  }
  uint16_t start = 0;
  if (g_hooks.selectedObject) {
    if (!g_hooks.selectedObject(start)) return -1;
  } else {
    uint8_t kind = 0;
    void* ref = nullptr;
    if (!GETSELECTEDOBJECT(kind, ref) || (kind != KIND_MODEL && kind != KIND_MAKRO)) return -1;
    start = GETOBJECTID(kind, ref);
  }
  // From here on each way out calls this, so the edit function is ended after success, cancelling
  // and failure alike.
  auto endEdit = [] {
    if (g_hooks.endEditFunction) g_hooks.endEditFunction();
  };
  try {
    uint16_t id = start;
    int dialogResult = FORMDLG_NEXT;
    for (;;) {
      if (SeekParamSet(id, dialogResult) != 1) {
        endEdit();
        return -1;
      }
      // Goes on only while the dialog asks for the next entry, and at most once around: for
      // identifiers 4, 7, 9 starting at 7, it edits 7, 9 and 4 and stops when 7 comes up again.
      if (dialogResult != FORMDLG_NEXT || id == start) break;
      SelectObject(id);
    }
  } catch (const std::bad_alloc&) {
    Message(MSG_OUT_OF_MEMORY, kExclamation);
    endEdit();
    return -1;
  }
  endEdit();
  return 1;
}

static int DELETEPARAMETERFILEBody() {
  Document doc;
  if (!DocumentOfCommand(doc, UsedCheck::DeleteSilently)) return -1;
  std::string ext;
  int r = SELECTLAYPARFILENR(doc.base, ext, doc.isLayout, true);
  // The digit is read from ext[3] further down, so a shorter extension must not get that far.
  if (r < 0 || ext.size() < 4) return -1;
  std::string path = platform::ResolveCaseInsensitive(doc.base + ext);
  // The second button is preset, so pressing Enter does not delete. Declining returns 1, like a
  // completed command.
  if (Message(MSG_DELETE_FILE, platform::BOX_YESNO | platform::BOX_ICONQUESTION | platform::BOX_DEFBUTTON2, path) !=
      platform::BUTTON_YES)
    return 1;
  if (!platform::DeleteFile(path)) {
    int err = platform::FileError();
    Message(static_cast<uint16_t>(err ? err : MSG_ACCESS_DENIED), kExclamation, path);
    return -1;
  }
  // If the open set was the one deleted, it is dropped without saving; ReleaseParTabForChange
  // could write the file anew.
  if (ISPARTABSELECTED() && GETPARAMETERFILEPATH() == path) QUERYFREEPARTAB();
  // In ".L07" the character at index 3 is '7', which gives slot 7.
  int number = ext[3] - '0';
  if (ExistParFile(number)) DelParFile(number);
  return 1;
}

int SAVEPARFILE() {
  try {
    return SAVEPARFILEBody();
  } catch (const std::bad_alloc&) {
    // Running out of memory happens before the changed flag is cleared, so the edits still count
    // as unsaved.
    Message(MSG_OUT_OF_MEMORY, kExclamation);
    return -1;
  }
}

int NEWPARAMETERFILE() {
  try {
    return NEWPARAMETERFILEBody();
  } catch (const std::bad_alloc&) {
    Message(MSG_OUT_OF_MEMORY, kExclamation);
    return -1;
  }
}

int DELETEPARAMETERFILE() {
  try {
    return DELETEPARAMETERFILEBody();
  } catch (const std::bad_alloc&) {
    Message(MSG_OUT_OF_MEMORY, kExclamation);
    return -1;
  }
}
