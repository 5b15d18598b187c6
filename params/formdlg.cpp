/*
 * Lays out several dialogs as platform descriptions and runs the one in which the parameter and
 * input values of a FormularRecord are edited. The layouts go through Builder, which reports a
 * lack of memory once and yields 0, except for NewParTabDialog, which fills its description
 * directly. RunFormDialog has to call SHOWFORMULAR before the dialog runs, because that call
 * stores the visible count from which the rows are worked out. The procedure from MdfShowFormular
 * then edits copies held in FormDialogState. Typed text is checked and enters the copies when a
 * field loses the focus, when rows scroll or when a button is pressed, and it reaches the record
 * only on OK or "Weiter".
 */
#include "params/formdlg.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

#include "params/parfile.h"
#include "platform/msgbox.h"
#include "platform/textcodec.h"
#include "translator/workfiles.h"

using platform::DialogDescription;
using platform::DialogEvent;
using platform::ModalDialog;

namespace {

// The box of a builder that ran out of memory: plain, no icon.
void NoMemoryBox(const char* text, const char* caption) {
  platform::MessageBox(nullptr, text, caption, platform::BOX_OK);
}

constexpr const char* kNoMemory = "Nicht genuegend Speicher";
constexpr const char* kNoMemoryUmlaut = "Nicht genügend Speicher";
constexpr const char* kHeaderCaption = "Dialog-Header";
constexpr const char* kItemCaption = "Dialog-Item";

// Builds a description item by item; the first failure shows its box and sticks.
class Builder {
 public:
  // Keeps a reference and bare pointers, so the description and the texts must outlive the
  // builder. The callers pass constants or literals for the texts.
  Builder(DialogDescription& d, const char* headerText, const char* itemText, const char* itemCaption)
      : d_(d), headerText_(headerText), itemText_(itemText), itemCaption_(itemCaption) {}
  // Has to come before the items, because CREATEDLGHEADER replaces the whole description and would
  // drop items already added. On false the box has been shown and the body should return at once.
  bool header(int x, int y, int cx, int cy, const std::string& caption) {
    if (CREATEDLGHEADER(0, x, y, cx, cy, "", "", d_, caption) == 1) {
      headerDone_ = true;
      return true;
    }
    fail();
    return false;
  }
  void item(int id, int kind, int x, int y, int cx, int cy, const std::string& text) {
    // After a failure the remaining calls of a body do nothing, so a body need not test each item.
    // The description then stays incomplete, which the 0 from result() tells the caller.
    if (failed_) return;
    if (CREATEDLGITEM(id, kind, x, y, cx, cy, d_, text) != 1) fail();
  }
  // Memory ran out (also while the texts of the items were put together).
  void fail() {
    // Both item() and the catch in run() can end up here; the flag keeps it to one box.
    if (failed_) return;
    failed_ = true;
    // A failure before the header is finished is reported as a header failure, a later one with
    // the item text and caption of the dialog.
    if (headerDone_) NoMemoryBox(itemText_, itemCaption_);
    else NoMemoryBox(headerText_, kHeaderCaption);
  }
  int result() const { return failed_ ? 0 : 1; }
  // Runs a builder body; running out of memory anywhere in it shows the box.
  template <class F>
  int run(F body) {
    // The body also builds label strings, which can throw outside CREATEDLGHEADER and
    // CREATEDLGITEM; the catch covers those. Only a complete description is centred.
    try {
      body();
      if (!failed_) CENTERPOPUP(d_);
    } catch (const std::bad_alloc&) {
      fail();
    }
    return result();
  }

 private:
  DialogDescription& d_;
  const char* headerText_;
  const char* itemText_;
  const char* itemCaption_;
  bool failed_ = false;
  bool headerDone_ = false;
};

// Record texts and working values stay in code page 1252; they are decoded just for display.
// commit() encodes typed text again, so takeOver() can compare it directly with the record.
std::string Shown(std::string_view fileText) { return platform::DecodeCp1252(std::string(fileText)); }

std::string InputLabel(int number) { return std::to_string(number) + ".Eingang :"; }

// The working state of one running form dialog.
struct FormDialogState {
  // Not owned: the record must live as long as the dialog procedure that holds this state.
  FormularRecord* form = nullptr;
  std::vector<std::string> werte;    // all parameters, hidden ones included
  std::vector<std::string> inWerte;
  std::string abtast;
  // Index of the value in the first row; row i shows firstParam + i. scroll() keeps it within 0 to
  // paramMax(), and firstInput works the same way for the inputs.
  int firstParam = 0;
  int firstInput = 0;
  // The edit that had the focus last. It stays set when a button or scroll bar takes over, so
  // scroll() and the button handling know which field may hold uncommitted text.
  int lastFocus = FORMDLG_ABTAST;
  int result = FORMDLG_CANCEL;

  // Read from the record, where SHOWFORMULAR puts it, so that the rows filled here match the rows
  // laid out there.
  int visible() const { return form->visible; }
  int paramRows() const { return std::min<int>(visible(), FORMDLG_PARROWS); }
  int inputRows() const { return std::min<int>(form->icnt, FORMDLG_INROWS); }
  // Highest first row that still fills the page: 10 visible values in 6 rows would give 4. With
  // fewer values than rows it is 0, not negative.
  int paramMax() const { return std::max(0, visible() - FORMDLG_PARROWS); }
  int inputMax() const { return std::max(0, form->icnt - FORMDLG_INROWS); }

  // The index stays below visible(), so later entries of werte get no row and go back to the
  // record as they were read.
  void showParams(ModalDialog& d) const {
    for (int i = 0; i < paramRows(); ++i) {
      size_t k = static_cast<size_t>(firstParam + i);
      d.setItemText(FORMDLG_PARNAME + i, Shown(FormNameAt(form->Names, k)));
      d.setItemText(FORMDLG_PARWERT + i, Shown(werte[k]));
    }
  }
  void showInputs(ModalDialog& d) const {
    for (int i = 0; i < inputRows(); ++i) {
      d.setItemText(FORMDLG_INLABEL + i, InputLabel(firstInput + i + 1));
      d.setItemText(FORMDLG_INWERT + i, Shown(inWerte[static_cast<size_t>(firstInput + i)]));
    }
  }

  // The text of an edit that loses the focus becomes the working value, or the field shows the
  // working value again.
  void commit(ModalDialog& d, int id) {
    // Encoding first makes one character one byte, so the length limits in the Commit functions
    // count characters.
    std::string typed = platform::EncodeCp1252(d.itemText(id));
    std::string accepted;
    if (id == FORMDLG_ABTAST) {
      if (CommitSamplingText(typed, accepted) == 1) abtast = accepted;
      // Written back on success too, since blanks around the number are cut: " 12 " shows as "12"
      // afterwards.
      d.setItemText(id, Shown(abtast));
      return;
    }
    std::string* target = nullptr;
    // The row is turned into an index through the current scroll position: with firstParam 3 the
    // third row is werte[3 + 2]. The text must therefore be committed before firstParam or
    // firstInput changes.
    if (id >= FORMDLG_PARWERT && id < FORMDLG_PARWERT + paramRows())
      target = &werte[static_cast<size_t>(firstParam + id - FORMDLG_PARWERT)];
    else if (id >= FORMDLG_INWERT && id < FORMDLG_INWERT + inputRows())
      target = &inWerte[static_cast<size_t>(firstInput + id - FORMDLG_INWERT)];
    // Ids of buttons, scroll bars and rows that are not laid out end here without effect.
    if (!target) return;
    if (CommitValueText(typed, accepted) == 1) *target = accepted;
    d.setItemText(id, Shown(*target));
  }

  // A page moves by one row less than is shown, so one row stays in view: with 6 rows, PageDown
  // from 0 goes to 5. The clamp catches steps past either end; with max 7 a second PageDown gives
  // 10 and ends at 7.
  static int Moved(int pos, int rows, int max, const platform::ScrollRequest& r) {
    switch (r.code) {
      case platform::ScrollCode::LineUp: pos -= 1; break;
      case platform::ScrollCode::LineDown: pos += 1; break;
      case platform::ScrollCode::PageUp: pos -= std::max(1, rows - 1); break;
      case platform::ScrollCode::PageDown: pos += std::max(1, rows - 1); break;
      case platform::ScrollCode::ThumbTrack: pos = r.thumb; break;
      case platform::ScrollCode::Top: pos = 0; break;
      case platform::ScrollCode::Bottom: pos = max; break;
    }
    return std::clamp(pos, 0, max);
  }

  void scroll(ModalDialog& d, int id) {
    // Must precede the move: the same field id stands for another value once the first row has
    // changed, and the typed text would be overwritten by the new row.
    commit(d, lastFocus);
    if (id == FORMDLG_PARSCROLL && visible() > FORMDLG_PARROWS) {
      int pos = Moved(firstParam, paramRows(), paramMax(), d.scrollRequest());
      if (pos != firstParam) {
        firstParam = pos;
        showParams(d);
      }
      // Set even if the rows did not move, so the bar is put at the clamped position in any case.
      d.setScrollPos(id, firstParam);
    } else if (id == FORMDLG_INSCROLL && form->icnt > FORMDLG_INROWS) {
      int pos = Moved(firstInput, inputRows(), inputMax(), d.scrollRequest());
      if (pos != firstInput) {
        firstInput = pos;
        showInputs(d);
      }
      d.setScrollPos(id, firstInput);
    }
  }

  // "OK" and "Weiter": what was edited goes into the form record; a difference marks the open
  // set changed.
  void takeOver() {
    // All comparisons come before the first SetParField, because afterwards record and copies
    // would no longer differ. The changed mark is only ever set here, not cleared.
    bool changed = abtast != FormFieldText(form->AbtastText, ABTASTTEXT_LEN);
    for (size_t i = 0; i < werte.size(); ++i) changed = changed || werte[i] != FormWertAt(form->Werte, i);
    for (size_t i = 0; i < inWerte.size(); ++i) changed = changed || inWerte[i] != FormWertAt(form->InWerte, i);
    if (changed) SETPARTABCHANGED(1);
    SetParField(form->AbtastText, ABTASTTEXT_LEN, abtast);
    // Value i starts at byte i * FORMWERT_LEN. Init has sized the arrays for pcnt and icnt
    // entries, so each write stays inside them.
    for (size_t i = 0; i < werte.size(); ++i) SetParField(form->Werte.data() + i * FORMWERT_LEN, FORMWERT_LEN, werte[i]);
    for (size_t i = 0; i < inWerte.size(); ++i)
      SetParField(form->InWerte.data() + i * FORMWERT_LEN, FORMWERT_LEN, inWerte[i]);
  }

  // Accepts just the edits of rows that exist, so lastFocus cannot point to a label, a button or a
  // missing row.
  bool isEdit(int id) const {
    return id == FORMDLG_ABTAST || (id >= FORMDLG_PARWERT && id < FORMDLG_PARWERT + paramRows()) ||
           (id >= FORMDLG_INWERT && id < FORMDLG_INWERT + inputRows());
  }
};

}  // namespace

// DLGKIND_STATIC has no case of its own: it and any unknown kind come out as static text. The two
// edit kinds differ only in the last value, which CREATEDLGITEM passes on as autoScroll.
DlgItemStyle SETDLGITEMSTYLE(int kind) {
  using platform::ItemClass;
  switch (kind) {
    case DLGKIND_SCROLLBAR: return {ItemClass::ScrollBar, false, false};
    case DLGKIND_GROUPBOX: return {ItemClass::GroupBox, false, false};
    case DLGKIND_CHECKBOX: return {ItemClass::CheckBox, true, false};
    case DLGKIND_BUTTON: return {ItemClass::Button, false, false};
    case DLGKIND_DEFBUTTON: return {ItemClass::DefButton, false, false};
    case DLGKIND_EDIT: return {ItemClass::Edit, false, false};
    case DLGKIND_EDITSCROLL: return {ItemClass::Edit, false, true};
    default: return {ItemClass::Static, false, false};
  }
}

// Fills a local description and moves it over at the end, so a lack of memory leaves the caller's
// description as it was. On success any earlier items are gone. The unnamed arguments are ignored.
int CREATEDLGHEADER(unsigned long, int x, int y, int cx, int cy, const char*, const char*,
                    DialogDescription& description, const std::string& caption) {
  try {
    DialogDescription d;
    d.name = caption;
    d.caption = caption;
    d.x = x;
    d.y = y;
    d.cx = cx;
    d.cy = cy;
    d.font = "Helv";
    d.fontSize = 8;
    d.items.reserve(16);
    description = std::move(d);
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// Appends one item and returns 1, or 0 if memory runs out. Builder relies on this result instead
// of an exception.
int CREATEDLGITEM(int id, int kind, int x, int y, int cx, int cy, DialogDescription& description,
                  const std::string& text) {
  try {
    DlgItemStyle s = SETDLGITEMSTYLE(kind);
    platform::DialogItem it;
    it.cls = s.cls;
    it.id = id;
    it.text = text;
    it.x = x;
    it.y = y;
    it.cx = cx;
    it.cy = cy;
    it.textLeft = s.textLeft;
    it.autoScroll = s.autoScroll;
    description.items.push_back(std::move(it));
    return 1;
  } catch (const std::bad_alloc&) {
    return 0;
  }
}

// Sets only the flag; the x and y from the header stay in the description.
void CENTERPOPUP(DialogDescription& description) { description.centred = true; }

int SHOWFORMULAR(DialogDescription& description, FormularRecord& form) {
  const int v = FormVisibleCount(form);
  // Stored in the record because FormDialogState reads it from there; the dialog procedure must
  // not run on a record that has not been through here.
  form.visible = static_cast<uint16_t>(v);
  const int icnt = form.icnt;
  const int P = std::min(v, FORMDLG_PARROWS) * 14;
  const int I = std::min(icnt, FORMDLG_INROWS) * 14;
  int H = v > 0 ? P + I + 68 : P + I + 42;
  if (icnt > 0) H += 26;
  // Offset of the input block. Without parameters, -26 puts its frame at -26 + 46 = 20, just where
  // the parameter frame would have started.
  const int O = v > 0 ? P : -26;

  Builder b(description, kNoMemoryUmlaut, kNoMemory, kItemCaption);
  return b.run([&] {
  if (!b.header(24, 20, 180, H, "Dialogbox")) return;
  b.item(-1, DLGKIND_STATIC, 49, 4, 64, 10, "Abtastvielfaches :");
  b.item(FORMDLG_ABTAST, DLGKIND_EDIT, 115, 3, 18, 12, "");
  if (v > 0) {
    b.item(-1, DLGKIND_GROUPBOX, 0, 20, 180, P + 18, "");
    b.item(-1, DLGKIND_STATIC, 100, 20, 60, 10, "  Parameterwert :");
    // The scroll bar exists only with more values than rows. Init tests the same condition before
    // it sets range and position, so the two must be changed together.
    if (v > FORMDLG_PARROWS) b.item(FORMDLG_PARSCROLL, DLGKIND_SCROLLBAR, 172, 24, 8, 84, "");
    for (int i = 0; i < std::min(v, FORMDLG_PARROWS); ++i) {
      b.item(FORMDLG_PARNAME + i, DLGKIND_STATIC, 2, 36 + 14 * i, 100, 10, "");
      b.item(FORMDLG_PARWERT + i, DLGKIND_EDITSCROLL, 104, 35 + 14 * i, 68, 12, "");
    }
  }
  if (icnt > 0) {
    b.item(-1, DLGKIND_GROUPBOX, 18, O + 46, 144, I + 18, "");
    b.item(-1, DLGKIND_STATIC, 82, O + 46, 60, 10, "  Eingangswert :");
    if (icnt > FORMDLG_INROWS) b.item(FORMDLG_INSCROLL, DLGKIND_SCROLLBAR, 154, O + 50, 8, 56, "");
    for (int i = 0; i < std::min(icnt, FORMDLG_INROWS); ++i) {
      // Labels for the unscrolled state; showInputs() numbers them anew whenever the rows move.
      b.item(FORMDLG_INLABEL + i, DLGKIND_STATIC, 20, O + 62 + 14 * i, 40, 10, InputLabel(i + 1));
      b.item(FORMDLG_INWERT + i, DLGKIND_EDITSCROLL, 86, O + 61 + 14 * i, 68, 12, "");
    }
  }
  b.item(platform::BUTTON_OK, DLGKIND_DEFBUTTON, 5, H - 18, 50, 14, "OK");
  b.item(platform::BUTTON_CANCEL, DLGKIND_BUTTON, 65, H - 18, 50, 14, "Abbrechen");
  b.item(FORMDLG_WEITER, DLGKIND_BUTTON, 125, H - 18, 50, 14, "Weiter");
  });
}

platform::DialogProc MdfShowFormular(FormularRecord& form) {
  // Shared so that copies of the returned procedure work on one and the same state.
  auto st = std::make_shared<FormDialogState>();
  st->form = &form;
  return [st](ModalDialog& d, DialogEvent ev, int id) -> bool {
    FormDialogState& s = *st;
    switch (ev) {
      case DialogEvent::Init: {
        FormularRecord& f = *s.form;
        d.setCaption("Formular : " + Shown(FormFieldText(f.name, FORMNAME_LEN)));
        try {
          s.werte.clear();
          s.inWerte.clear();
          // Covers all pcnt parameters, hidden ones too, since takeOver() writes every entry back.
          // The copies are made before the arrays of the record are resized.
          for (size_t i = 0; i < f.pcnt; ++i) s.werte.emplace_back(FormWertAt(f.Werte, i));
          for (size_t i = 0; i < f.icnt; ++i) s.inWerte.emplace_back(FormWertAt(f.InWerte, i));
          // Short arrays are padded with zero bytes and long ones cut, so that takeOver() can
          // write to any entry by its offset.
          f.Werte.resize(size_t{f.pcnt} * FORMWERT_LEN, '\0');
          f.InWerte.resize(size_t{f.icnt} * FORMWERT_LEN, '\0');
          f.Names.resize(size_t{f.pcnt} * FORMPARNAME_LEN, '\0');
        } catch (const std::bad_alloc&) {
          // Without complete copies the dialog closes as cancelled, and takeOver() is not reached.
          d.end(FORMDLG_CANCEL);
          return true;
        }
        s.abtast = std::string(FormFieldText(f.AbtastText, ABTASTTEXT_LEN));
        s.showParams(d);
        s.showInputs(d);
        d.setItemText(FORMDLG_ABTAST, Shown(s.abtast));
        d.setTextLimit(FORMDLG_ABTAST, FORM_ABTAST_CHARS);
        for (int i = 0; i < s.paramRows(); ++i) d.setTextLimit(FORMDLG_PARWERT + i, FORM_VALUE_CHARS);
        for (int i = 0; i < s.inputRows(); ++i) d.setTextLimit(FORMDLG_INWERT + i, FORM_VALUE_CHARS);
        if (s.visible() > FORMDLG_PARROWS) {
          d.setScrollRange(FORMDLG_PARSCROLL, 0, s.paramMax());
          d.setScrollPos(FORMDLG_PARSCROLL, 0);
        }
        if (f.icnt > FORMDLG_INROWS) {
          d.setScrollRange(FORMDLG_INSCROLL, 0, s.inputMax());
          d.setScrollPos(FORMDLG_INSCROLL, 0);
        }
        d.setFocus(FORMDLG_ABTAST);
        s.lastFocus = FORMDLG_ABTAST;
        return true;
      }
      case DialogEvent::FocusGained:
        if (s.isEdit(id)) s.lastFocus = id;
        return true;
      case DialogEvent::FocusLost:
        if (s.isEdit(id)) s.commit(d, id);
        return true;
      case DialogEvent::Scroll:
        s.scroll(d, id);
        return true;
      case DialogEvent::Command: {
        int result;
        // Only these three buttons close the dialog; any other command is returned as not handled.
        if (id == platform::BUTTON_OK) result = FORMDLG_OK;
        else if (id == platform::BUTTON_CANCEL) result = FORMDLG_CANCEL;
        else if (id == FORMDLG_WEITER) result = FORMDLG_NEXT;
        else return false;
        // The field being left commits before the dialog closes, as when the focus moves to the
        // pressed button.
        s.commit(d, s.lastFocus);
        d.setFocus(id);
        s.result = result;
        // On cancel the last field has still been committed, but only to the copies, so the texts
        // in the record keep their old values.
        if (result != FORMDLG_CANCEL) s.takeOver();
        d.end(result);
        return true;
      }
      default: return false;
    }
  };
}

int RunFormDialog(platform::WindowHandle owner, FormularRecord& form) {
  DialogDescription desc;
  if (SHOWFORMULAR(desc, form) != 1) return FORMDLG_CANCEL;
  ModalDialog dialog(std::move(desc), MdfShowFormular(form), owner);
  int r = dialog.run();
  // Any result other than OK or "Weiter" counts as cancel, as does a layout that failed above.
  return (r == FORMDLG_OK || r == FORMDLG_NEXT) ? r : FORMDLG_CANCEL;
}

int SHOWPARFILE(const std::vector<ParFileRow>& rows, bool deletion, DialogDescription& description) {
  const int n = static_cast<int>(rows.size());
  Builder b(description, kNoMemory, kNoMemory, kItemCaption);
  return b.run([&] {
  // Choosing needs 16 units more than deleting, for the extra default row. With 3 rows the height
  // is 89 for deleting and 105 for choosing.
  if (!b.header(11, 17, 158, deletion ? 16 * n + 41 : 16 * n + 57,
                deletion ? "Parametersatz löschen..." : "Parametersatz wählen..."))
    return;
  for (int i = 0; i < n; ++i) {
    const std::string& ext = rows[static_cast<size_t>(i)].ext;
    std::string label = "Satz ";
    // The set is named by the fourth character of ext; a shorter ext shows "Satz ?" instead of
    // reading past its end.
    label += ext.size() > 3 ? ext[3] : '?';
    b.item(PARFILEDLG_BUTTON + i, DLGKIND_BUTTON, 4, 7 + 16 * i, 34, 14, label);
    b.item(PARFILEDLG_COMMENT + i, DLGKIND_EDIT, 46, 8 + 16 * i, 112, 12,
           Shown(FormFieldText(rows[static_cast<size_t>(i)].comment.c_str(), rows[static_cast<size_t>(i)].comment.size())));
  }
  int shown = n;
  if (!deletion) {
    // The default row takes index n, one past the last file, so its button id is PARFILEDLG_BUTTON
    // + n. It is left out for deletion.
    b.item(PARFILEDLG_COMMENT + n, DLGKIND_EDIT, 46, 8 + 16 * n, 112, 12, "Default Parametertabelle");
    b.item(PARFILEDLG_BUTTON + n, DLGKIND_BUTTON, 4, 7 + 16 * n, 34, 14, "DEF");
    ++shown;
  }
  // The button follows the last row actually shown: with 3 files it sits at 64 for deletion and at
  // 80 with the default row.
  b.item(platform::BUTTON_CANCEL, DLGKIND_BUTTON, 44, 16 * (shown + 1), 70, 14, "Abbrechen");
  });
}

int SHOWSELNODE(int outputs, DialogDescription& description) {
  Builder b(description, kNoMemory, kNoMemory, kItemCaption);
  return b.run([&] {
  // Each output takes 12 units. For 4 outputs the height is 88, the boxes start at 5, 17, 29 and
  // 41, and OK sits at 63. Ids count from 0, the labels from 1.
  if (!b.header(100, 40, 121, 12 * outputs + 40, "Ausgänge selektieren")) return;
  for (int i = 0; i < outputs; ++i)
    b.item(SELNODE_CHECK + i, DLGKIND_CHECKBOX, 20, 5 + 12 * i, 84, 12, "Ausgang " + std::to_string(i + 1));
  b.item(platform::BUTTON_OK, DLGKIND_DEFBUTTON, 40, 12 * outputs + 15, 40, 15, "OK");
  });
}

int FORMSHOWNODEWERT(DialogDescription& description, const NodeWertElement& e) {
  const int n = e.inputs + e.outputs;
  // The empty caption belongs to the box for a failed item; a failed header still uses the header
  // caption.
  Builder b(description, kNoMemoryUmlaut, kNoMemoryUmlaut, "");
  return b.run([&] {
  if (!b.header(140, 72, 150, 15 * n + 46, "Ein-/Ausgangswerte")) return;
  b.item(-1, DLGKIND_STATIC, 25, 3, 110, 8,
         "Element : " + Shown(FormFieldText(e.name.c_str(), e.name.size())) + "    id : " + std::to_string(e.id) + " ");
  b.item(-1, DLGKIND_STATIC, 0, 11, 150, 8, std::string(69, '-'));
  const char* preset = "-100000000E-100";
  for (int i = 0; i < e.inputs; ++i) {
    b.item(-1, DLGKIND_STATIC, 30, 25 + 15 * i, 34, 8, "Eingang");
    b.item(-1, DLGKIND_STATIC, 66, 25 + 15 * i, 16, 8, std::to_string(i + 1) + " :");
    b.item(NODEWERT_INPUT + i, DLGKIND_STATIC, 80, 25 + 15 * i, 60, 8, preset);
  }
  for (int j = 0; j < e.outputs; ++j) {
    // Outputs continue the rows below the inputs but keep their own ids and numbers. With 2 inputs
    // the first output is in row 2, at 25 + 30 = 55, with id NODEWERT_OUTPUT and the label "1 :".
    int r = e.inputs + j;
    b.item(-1, DLGKIND_STATIC, 30, 25 + 15 * r, 34, 8, "Ausgang");
    b.item(-1, DLGKIND_STATIC, 66, 25 + 15 * r, 16, 8, std::to_string(j + 1) + " :");
    b.item(NODEWERT_OUTPUT + j, DLGKIND_STATIC, 80, 25 + 15 * r, 60, 8, preset);
  }
  b.item(NODEWERT_CLOSE, DLGKIND_BUTTON, 40, 15 * n + 25, 70, 14, "Schliessen");
  });
}

// Works without Builder, so running out of memory here throws to the caller and shows no box. The
// number is an item with its own id between the two halves of the sentence.
DialogDescription NewParTabDialog(int number) {
  using platform::DialogItem;
  using platform::ItemClass;
  DialogDescription d;
  d.name = "NEWPARTAB";
  d.caption = "Parametersatz neu anlegen";
  d.cx = 170;
  d.cy = 92;
  d.centred = true;
  d.items = {
      {ItemClass::Static, -1, "Der neu anzulegende Parametersatz wird ", 8, 6, 156, 10},
      {ItemClass::Static, -1, "unter dem Namen  Satz", 8, 18, 100, 10},
      {ItemClass::Static, NEWPARTAB_NUMBER, std::to_string(number), 110, 18, 10, 10},
      {ItemClass::Static, -1, "angelegt!", 122, 18, 44, 10},
      {ItemClass::Static, -1, "Parametersatz-Kommentar :", 8, 36, 156, 10},
      {ItemClass::Edit, NEWPARTAB_COMMENT, "ohne Kommentar", 8, 48, 154, 12},
      {ItemClass::DefButton, platform::BUTTON_OK, "OK", 22, 70, 50, 14},
      {ItemClass::Button, platform::BUTTON_CANCEL, "Abbrechen", 98, 70, 50, 14},
  };
  return d;
}

// Takes digits only, with blanks allowed around them: " 12 " is accepted as "12", while "+5", "1
// 2" and "0" give -1. On -1 accepted is left alone, which lets commit() restore the old text.
int CommitSamplingText(const std::string& typed, std::string& accepted) {
  size_t b = typed.find_first_not_of(' ');
  size_t e = typed.find_last_not_of(' ');
  if (b == std::string::npos) return -1;
  std::string t = typed.substr(b, e - b + 1);
  // Checked before the loop, so it also limits how many digits value can gather.
  if (t.size() > static_cast<size_t>(FORM_ABTAST_CHARS)) return -1;
  int value = 0;
  for (char c : t) {
    if (c < '0' || c > '9') return -1;
    value = value * 10 + (c - '0');
  }
  // The simulation divides by the sampling multiple.
  if (value < 1) return -1;
  accepted = t;
  return 1;
}

// The length is measured as typed, blanks included. The number v only shows that the text can be
// read; what is kept is the text, and accepted changes only on success.
int CommitValueText(const std::string& typed, std::string& accepted) {
  if (typed.size() > static_cast<size_t>(FORM_VALUE_CHARS)) return -1;
  std::string t = typed;
  double v;
  if (STRINGTODOUBLE(v, t) != 1) return -1;
  accepted = t;
  return 1;
}
