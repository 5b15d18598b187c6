// Dialogs built from descriptions.
//
// A description is a header and items with class, id, text, style and a rectangle in dialog units,
// whether it comes from the resources or is generated in memory. A ModalDialog couples a
// description with a dialog procedure and holds the state of every control by id (texts, list
// entries, check marks, focus). The GUI front end turns it into a real window whose controls carry
// their id as object name and feeds user input back as events; headless front ends and tests drive
// the same object directly, so every dialog procedure runs without a display.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/msgbox.h"

class QImage;

namespace platform {

// Radio buttons are checked and cleared by the dialog procedure (a click arrives as Command),
// so a group behaves as the procedure decides.
// Window: a child window of a registered window class (windowClass), painted by its procedure.
enum class ItemClass { Button, DefButton, Static, StaticCenter, StaticRight, Edit, ListBox, GroupBox, Icon, CheckBox, RadioButton, ScrollBar, Window };

struct DialogItem {
  ItemClass cls = ItemClass::Static;
  int id = -1;  // -1 for items nobody addresses
  std::string text;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  bool multiline = false;            // edits
  bool rightAligned = false;         // edits
  bool ownerDrawn = false;           // list boxes
  int columns = 1;                   // list boxes drawn in columns
  bool textLeft = false;             // check boxes: the text left of the box
  bool autoScroll = true;            // edits: the text scrolls sideways beyond the field
  std::string windowClass = {};      // windows: the class name (compared without regard to case)
};

struct DialogDescription {
  std::string name;  // resource name or number, for lookups and tests
  std::string caption;
  int x = 0, y = 0, cx = 0, cy = 0;  // dialog units
  std::string font = "Helv";
  int fontSize = 8;
  bool centred = false;
  // Escape (and the window's close button) send this command; 0 ignores Escape.
  int escapeCommand = 2;
  // The window manager's close button sends this command.
  int closeCommand = 2;
  std::vector<DialogItem> items;

  const DialogItem* item(int id) const;
};

// Events a dialog procedure receives. SelectionChanged: the user picked another entry of the list
// `id` (a double-click on an entry arrives as Command with the list's id).
// EditChanged: the user changed the text of an edit (id).
// FocusGained: an edit got the focus. Scroll: a scroll bar (id) was moved; the request is
// scrollRequest().
enum class DialogEvent { Init, Command, FocusLost, SelectionChanged, EditChanged, FocusGained, Scroll };

// What the user did with a (vertical) scroll bar.
enum class ScrollCode { LineUp, LineDown, PageUp, PageDown, ThumbTrack, Top, Bottom };
struct ScrollRequest {
  ScrollCode code = ScrollCode::LineDown;
  int thumb = 0;  // the thumb position of ThumbTrack
};

// One entry of an owner-drawn list to be drawn into `target`, an image of the entry's size.
// Entire draws the whole entry, Selection only what shows the selection, Focus the focus mark.
enum class ListPaintAction { Entire, Selection, Focus };
struct ListItemPaint {
  QImage* target = nullptr;
  int index = 0;
  bool selected = false;
  bool focused = false;
  ListPaintAction action = ListPaintAction::Entire;
};
using ListItemPainter = std::function<void(const ListItemPaint&)>;

class ModalDialog;
// Returns true when it handled the event.
using DialogProc = std::function<bool(ModalDialog&, DialogEvent, int id)>;

class ModalDialog {
 public:
  ModalDialog(DialogDescription description, DialogProc proc, WindowHandle owner = nullptr);

  const DialogDescription& description() const { return desc_; }
  WindowHandle owner() const { return owner_; }

  // Runs the dialog through the current responder and returns its end code.
  int run();
  // Without a front end: initialises and, unless the procedure ended it, ends with the
  // command of the default button (OK).
  int runHeadless();

  // --- what front ends and tests call ---
  void initialize();                   // Init event
  void command(int id);                // a button press (or Escape = escapeCommand)
  void escape();                       // Escape pressed
  void focusLost(int id);              // an edit lost the focus
  void focusGained(int id);            // an edit got the focus
  void scroll(int id, ScrollCode code, int thumb = 0);  // a scroll bar was moved
  void typeText(int id, const std::string& text);  // the user changed an edit's text
  void selectListItem(int id, int index);          // the user picked a list entry
  // Enter pressed: a focused push button's command, else the default button's, else OK.
  void enter();

  // --- what dialog procedures call ---
  std::string itemText(int id) const;
  void setItemText(int id, const std::string& text);
  int textLimit(int id) const;
  void setTextLimit(int id, int limit);
  std::vector<std::string>& listItems(int id);
  const std::vector<std::string>* listItemsIfAny(int id) const;
  int listSelection(int id) const;
  void setListSelection(int id, int index);
  bool checked(int id) const;
  void setChecked(int id, bool on);
  // Scroll bars: range and thumb position; the request being handled by a Scroll event.
  void setScrollRange(int id, int minimum, int maximum);
  bool scrollRange(int id, int& minimum, int& maximum) const;
  void setScrollPos(int id, int pos);
  int scrollPos(int id) const;
  const ScrollRequest& scrollRequest() const { return scrollRequest_; }
  bool enabled(int id) const;
  void enableItem(int id, bool on);
  int focus() const { return focus_; }
  void setFocus(int id);
  void setCaption(const std::string& caption) { desc_.caption = caption; }
  // Owner-drawn lists: the painter of the entries and the size of one entry (the column width of
  // a list drawn in columns) in pixels.
  void setListPainter(int id, ListItemPainter painter);
  const ListItemPainter* listPainter(int id) const;
  void setListItemSize(int id, int width, int height);
  bool listItemSize(int id, int& width, int& height) const;
  // Sizes in pixels that replace those of the description (a control, the dialog's client area).
  // For a list drawn in columns the size is that of its inside, where the entries are drawn: the
  // front end adds the frame and a scroll bar around it and grows the dialog by as much.
  void setItemPixelSize(int id, int width, int height);
  bool itemPixelSize(int id, int& width, int& height) const;
  void setPixelSize(int width, int height);
  bool pixelSize(int& width, int& height) const;
  void end(int code);
  bool ended() const { return ended_; }
  int result() const { return result_; }

  // Bumped on every change a front end has to show.
  unsigned revision() const { return revision_; }

 private:
  struct ItemState {
    std::string text;
    int limit = -1;
    std::vector<std::string> list;
    int selection = -1;
    bool checked = false;
    bool enabled = true;
    ListItemPainter painter;
    int itemWidth = -1, itemHeight = -1;
    int pixelWidth = -1, pixelHeight = -1;
    int scrollMin = 0, scrollMax = 0, scrollPos = 0;
    bool hasScrollRange = false;
  };
  ItemState& state(int id);
  const ItemState* stateIfAny(int id) const;

  DialogDescription desc_;
  DialogProc proc_;
  WindowHandle owner_;
  std::map<int, ItemState> items_;
  int focus_ = -1;
  int pixelWidth_ = -1, pixelHeight_ = -1;
  ScrollRequest scrollRequest_;
  bool ended_ = false;
  int result_ = 0;
  unsigned revision_ = 0;
};

// Dialog units of the dialog font in pixels.
int DialogUnitsToPixelsX(int units);
int DialogUnitsToPixelsY(int units);

// Resource dialogs by name ("2", "800", "ERRORMESSAGERET", ...), registered by the modules that
// own them.
void RegisterDialogResource(const DialogDescription& description);
const DialogDescription* FindDialogResource(const std::string& name);

}  // namespace platform
