/*
 * Keeps the state of a dialog's controls by id and turns user actions into calls of its dialog
 * procedure. Actions that carry new state store it first, so the procedure already sees it; the
 * procedure answers through the setters and closes the dialog with end. After that the user
 * actions no longer reach the procedure. Setters bump revision_, from which a front end can tell
 * that it has something to show. A separate table holds the resource descriptions by name.
 */
#include "platform/dialog.h"

#include <algorithm>

#include "platform/textcodec.h"

namespace platform {

// The first item with the id wins. The pointer leads into items and holds only while that vector
// is unchanged.
const DialogItem* DialogDescription::item(int id) const {
  for (const DialogItem& it : items)
    if (it.id == id) return &it;
  return nullptr;
}

ModalDialog::ModalDialog(DialogDescription description, DialogProc proc, WindowHandle owner)
    : desc_(std::move(description)), proc_(std::move(proc)), owner_(owner) {
  for (const DialogItem& it : desc_.items) {
    // Items nobody addresses share the id -1, so they get no state of their own.
    if (it.id < 0) continue;
    ItemState& s = items_[it.id];
    s.text = it.text;
  }
  for (const DialogItem& it : desc_.items) {
    // The focus starts on the first edit or list box in the order of the description; without one
    // it stays -1.
    if (it.id >= 0 && (it.cls == ItemClass::Edit || it.cls == ItemClass::ListBox)) {
      focus_ = it.id;
      break;
    }
  }
}

int ModalDialog::run() {
  Responder* r = CurrentResponder();
  if (!r) return runHeadless();
  return r->runModal(*this);
}

// Comes to an end whatever the procedure does: if it handles OK without ending the dialog, the
// result is 0. If it leaves OK unhandled, command ends with 1.
int ModalDialog::runHeadless() {
  initialize();
  if (!ended_) command(BUTTON_OK);
  if (!ended_) end(0);
  return result_;
}

void ModalDialog::initialize() {
  if (proc_) proc_(*this, DialogEvent::Init, 0);
}

void ModalDialog::command(int id) {
  if (ended_) return;
  // A procedure that returns true keeps the dialog open unless it has called end itself.
  if (proc_ && proc_(*this, DialogEvent::Command, id)) return;
  // Unhandled OK and Cancel end the dialog, as a plain dialog does.
  if (id == BUTTON_OK) end(1);
  else if (id == BUTTON_CANCEL) end(0);
}

void ModalDialog::escape() {
  if (desc_.escapeCommand != 0) command(desc_.escapeCommand);
}

void ModalDialog::focusLost(int id) {
  if (!ended_ && proc_) proc_(*this, DialogEvent::FocusLost, id);
}

void ModalDialog::focusGained(int id) {
  // The focus has already moved in the front end, so unlike setFocus this does not bump revision_.
  focus_ = id;
  if (!ended_ && proc_) proc_(*this, DialogEvent::FocusGained, id);
}

void ModalDialog::scroll(int id, ScrollCode code, int thumb) {
  // Stored before the event so the procedure can read it through scrollRequest(). The thumb
  // position does not change here; the procedure sets it with setScrollPos.
  scrollRequest_ = ScrollRequest{code, thumb};
  if (!ended_ && proc_) proc_(*this, DialogEvent::Scroll, id);
}

void ModalDialog::typeText(int id, const std::string& text) {
  ItemState& s = state(id);
  // What is typed is stored as Windows-1252 text: a character it cannot hold is not taken, and
  // the limit counts characters (as the stored bytes do), never cutting one in two.
  s.text = DropNonCp1252(text);
  // A limit of 3 turns "abcd" into "abc", and 0 leaves nothing; a negative limit means none.
  if (s.limit >= 0 && CharacterCount(s.text) > static_cast<size_t>(s.limit))
    s.text = FirstCharacters(s.text, static_cast<size_t>(s.limit));
  ++revision_;
  if (!ended_ && proc_) proc_(*this, DialogEvent::EditChanged, id);
}

void ModalDialog::selectListItem(int id, int index) {
  // An index outside the list becomes -1 here, before the procedure hears of the selection.
  setListSelection(id, index);
  if (!ended_ && proc_) proc_(*this, DialogEvent::SelectionChanged, id);
}

void ModalDialog::enter() {
  const DialogItem* focused = desc_.item(focus_);
  if (focused && (focused->cls == ItemClass::Button || focused->cls == ItemClass::DefButton)) {
    command(focused->id);
    return;
  }
  for (const DialogItem& it : desc_.items)
    if (it.cls == ItemClass::DefButton) {
      command(it.id);
      return;
    }
  // Sent even when the description has no OK button, so Enter still reaches the procedure.
  command(BUTTON_OK);
}

std::string ModalDialog::itemText(int id) const {
  // Reading goes through stateIfAny, so asking for an unknown id creates no entry and gives a
  // default.
  const ItemState* s = stateIfAny(id);
  return s ? s->text : std::string();
}

void ModalDialog::setItemText(int id, const std::string& text) {
  // The procedure's own text is taken as it is: no limit, no character filter and no EditChanged
  // event, unlike typeText.
  state(id).text = text;
  ++revision_;
}

int ModalDialog::textLimit(int id) const {
  const ItemState* s = stateIfAny(id);
  return s ? s->limit : -1;
}

void ModalDialog::setTextLimit(int id, int limit) {
  state(id).limit = limit;
  ++revision_;
}

std::vector<std::string>& ModalDialog::listItems(int id) {
  // Counted in advance, since the caller changes the list through the reference afterwards. A
  // later change through a kept reference is not counted, and the selection is not adjusted to a
  // shorter list.
  ++revision_;
  return state(id).list;
}

const std::vector<std::string>* ModalDialog::listItemsIfAny(int id) const {
  const ItemState* s = stateIfAny(id);
  return s ? &s->list : nullptr;
}

int ModalDialog::listSelection(int id) const {
  const ItemState* s = stateIfAny(id);
  return s ? s->selection : -1;
}

void ModalDialog::setListSelection(int id, int index) {
  ItemState& s = state(id);
  // Checked against the list as it stands, so the entries must be filled in first: index 2 in a
  // list of two entries gives -1.
  s.selection = (index >= 0 && index < static_cast<int>(s.list.size())) ? index : -1;
  ++revision_;
}

bool ModalDialog::checked(int id) const {
  const ItemState* s = stateIfAny(id);
  return s && s->checked;
}

void ModalDialog::setChecked(int id, bool on) {
  state(id).checked = on;
  ++revision_;
}

void ModalDialog::setScrollRange(int id, int minimum, int maximum) {
  ItemState& s = state(id);
  s.scrollMin = minimum;
  // A maximum below the minimum is raised to it, so 5 ... 3 becomes 5 ... 5; std::clamp needs its
  // bounds in order.
  s.scrollMax = std::max(minimum, maximum);
  s.hasScrollRange = true;
  s.scrollPos = std::clamp(s.scrollPos, s.scrollMin, s.scrollMax);
  ++revision_;
}

bool ModalDialog::scrollRange(int id, int& minimum, int& maximum) const {
  const ItemState* s = stateIfAny(id);
  if (!s || !s->hasScrollRange) return false;
  minimum = s->scrollMin;
  maximum = s->scrollMax;
  return true;
}

void ModalDialog::setScrollPos(int id, int pos) {
  ItemState& s = state(id);
  // Without a range the position is kept as given; setScrollRange pulls it in later.
  s.scrollPos = s.hasScrollRange ? std::clamp(pos, s.scrollMin, s.scrollMax) : pos;
  ++revision_;
}

int ModalDialog::scrollPos(int id) const {
  const ItemState* s = stateIfAny(id);
  return s ? s->scrollPos : 0;
}

bool ModalDialog::enabled(int id) const {
  const ItemState* s = stateIfAny(id);
  // An item without state counts as enabled.
  return !s || s->enabled;
}

void ModalDialog::enableItem(int id, bool on) {
  state(id).enabled = on;
  ++revision_;
}

void ModalDialog::setListPainter(int id, ListItemPainter painter) {
  state(id).painter = std::move(painter);
  ++revision_;
}

const ListItemPainter* ModalDialog::listPainter(int id) const {
  const ItemState* s = stateIfAny(id);
  // An unset painter gives null, so a returned painter can be called without a further test.
  return s && s->painter ? &s->painter : nullptr;
}

void ModalDialog::setListItemSize(int id, int width, int height) {
  ItemState& s = state(id);
  s.itemWidth = width;
  s.itemHeight = height;
  ++revision_;
}

bool ModalDialog::listItemSize(int id, int& width, int& height) const {
  const ItemState* s = stateIfAny(id);
  // A negative width or height means the size was not set; the outputs are then left untouched.
  if (!s || s->itemWidth < 0 || s->itemHeight < 0) return false;
  width = s->itemWidth;
  height = s->itemHeight;
  return true;
}

void ModalDialog::setItemPixelSize(int id, int width, int height) {
  ItemState& s = state(id);
  s.pixelWidth = width;
  s.pixelHeight = height;
  ++revision_;
}

bool ModalDialog::itemPixelSize(int id, int& width, int& height) const {
  const ItemState* s = stateIfAny(id);
  if (!s || s->pixelWidth < 0 || s->pixelHeight < 0) return false;
  width = s->pixelWidth;
  height = s->pixelHeight;
  return true;
}

void ModalDialog::setPixelSize(int width, int height) {
  pixelWidth_ = width;
  pixelHeight_ = height;
  ++revision_;
}

bool ModalDialog::pixelSize(int& width, int& height) const {
  if (pixelWidth_ < 0 || pixelHeight_ < 0) return false;
  width = pixelWidth_;
  height = pixelHeight_;
  return true;
}

void ModalDialog::setFocus(int id) {
  focus_ = id;
  ++revision_;
}

void ModalDialog::end(int code) {
  // Only marks the end: whoever runs the dialog has to look at ended(). A second call replaces the
  // code of the first.
  ended_ = true;
  result_ = code;
  ++revision_;
}

// Creates a default state for an unknown id. References into a std::map stay valid when other ids
// are added.
ModalDialog::ItemState& ModalDialog::state(int id) { return items_[id]; }

const ModalDialog::ItemState* ModalDialog::stateIfAny(int id) const {
  auto it = items_.find(id);
  return it == items_.end() ? nullptr : &it->second;
}

// Whole-number division drops the fraction: 5 units are 7 pixels across and, below, 8 down.
int DialogUnitsToPixelsX(int units) { return units * 3 / 2; }
int DialogUnitsToPixelsY(int units) { return units * 13 / 8; }

namespace {
std::vector<DialogDescription>& Resources() {
  // Made on first use, so modules can register from their static initialisers in whatever order
  // these run.
  static std::vector<DialogDescription> resources;
  return resources;
}
}  // namespace

void RegisterDialogResource(const DialogDescription& description) {
  auto& r = Resources();
  auto it = std::find_if(r.begin(), r.end(), [&](const DialogDescription& d) { return d.name == description.name; });
  if (it != r.end()) *it = description;
  else r.push_back(description);
}

// The pointer holds only until the next registration, which may move the table or overwrite the
// description of the same name.
const DialogDescription* FindDialogResource(const std::string& name) {
  for (const DialogDescription& d : Resources())
    if (d.name == name) return &d;
  return nullptr;
}

}  // namespace platform
