// Windows the way the system's window procedures expect them, realised with Qt Widgets.
//
// A window belongs to a registered window class whose procedure receives the system's messages
// (created, destroyed, resized, close request, paint, scroll, mouse, keys, commands, ...). The
// procedures themselves (main window, drawing window, tool column) live in their modules and know
// nothing of Qt; this layer turns Qt's events into messages and the procedures' requests (move,
// show, scroll ranges, capture, focus, quit) into Qt calls.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "platform/msgbox.h"

class QWidget;
class QImage;

namespace platform {

enum class Msg {
  Create,           // window created; return 0 (or -1 to refuse)
  Destroy,          // window about to be destroyed
  Size,             // client size changed: w = width, l = height
  Close,            // close request (window manager or SendCloseRequest)
  QueryEndSession,  // may the session end? return 1 to agree
  ActivateApp,      // w = 1 activated, 0 deactivated
  SetCursor,        // cursor request; return 1 when the procedure set the cursor
  NcLButtonDown,    // left button on the frame; w = hit-test area (HIT_...); 0 = the click was
                    // taken, anything else = the frame part acts as usual
  KeyDown,          // w = key code (KEY_...), l = modifier flags (MOD_...)
  Command,          // w = command id, l = 1 from an accelerator, 0 from a menu or control
  InitMenu,         // a menu is about to open
  MenuHelp,         // F1 pressed while a menu is open; its highlighted item's command follows
  Paint,            // repaint the given area of the backing image: l = pointer to a PaintRequest
  EraseBackground,  // l = pointer to a PaintRequest; return 1 when erased
  VScroll,          // w = SCROLL_... code, l = thumb position for SCROLL_THUMBPOSITION
  HScroll,
  MouseMove,        // w = button flags (BTN_...), l = PackPoint(x, y) in client coordinates
  LButtonDown,
  LButtonUp,
  LButtonDblClk,
  SetFocus,
  KillFocus,
  DrawItem,         // owner-drawn control: w = control id, l = pointer to a DrawItemRequest
  Timer,            // w = timer id
  MdiActivate,      // an MDI child: w = 1 it became the active child, 0 another one did
  SysCommand,       // an entry of the window's system menu was chosen: w = its command
};

// Messages a program defines for its own windows are numbered from the first user message on.
constexpr int kFirstUserMessage = 0x400;
constexpr Msg UserMessage(int n) { return static_cast<Msg>(kFirstUserMessage + n); }

// Scroll request codes.
enum : int {
  SCROLL_LINEUP = 0,
  SCROLL_LINEDOWN = 1,
  SCROLL_PAGEUP = 2,
  SCROLL_PAGEDOWN = 3,
  SCROLL_THUMBPOSITION = 4,
  SCROLL_THUMBTRACK = 5,
  SCROLL_TOP = 6,
  SCROLL_BOTTOM = 7,
  SCROLL_ENDSCROLL = 8,
};

// Parts of a window's frame a click can hit.
enum : int {
  HIT_CAPTION = 2,
  HIT_SYSMENU = 3,
  HIT_HSCROLL = 6,
  HIT_VSCROLL = 7,
  HIT_MINBUTTON = 8,
  HIT_MAXBUTTON = 9,
  HIT_LEFT = 10,
  HIT_RIGHT = 11,
  HIT_TOP = 12,
  HIT_TOPLEFT = 13,
  HIT_TOPRIGHT = 14,
  HIT_BOTTOM = 15,
  HIT_BOTTOMLEFT = 16,
  HIT_BOTTOMRIGHT = 17,
};

// Mouse button and modifier flags of mouse messages.
enum : unsigned { BTN_LEFT = 0x01, BTN_RIGHT = 0x02, BTN_SHIFT = 0x04, BTN_CONTROL = 0x08, BTN_MIDDLE = 0x10 };
// Modifier flags of key messages.
enum : unsigned { MOD_SHIFT = 0x1, MOD_CONTROL = 0x2, MOD_ALT = 0x4 };
// Key codes of key messages (letters and digits are their upper-case characters).
enum : int {
  KEY_BACK = 0x08, KEY_TAB = 0x09, KEY_RETURN = 0x0D, KEY_ESCAPE = 0x1B, KEY_SPACE = 0x20,
  KEY_PRIOR = 0x21, KEY_NEXT = 0x22, KEY_END = 0x23, KEY_HOME = 0x24,
  KEY_LEFT = 0x25, KEY_UP = 0x26, KEY_RIGHT = 0x27, KEY_DOWN = 0x28, KEY_INSERT = 0x2D, KEY_DELETE = 0x2E,
  KEY_F1 = 0x70, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12,
};

inline intptr_t PackPoint(int x, int y) {
  return static_cast<intptr_t>((static_cast<uint32_t>(static_cast<uint16_t>(y)) << 16) | static_cast<uint16_t>(x));
}
inline int PointX(intptr_t l) { return static_cast<int16_t>(static_cast<uint32_t>(l) & 0xFFFF); }
inline int PointY(intptr_t l) { return static_cast<int16_t>((static_cast<uint32_t>(l) >> 16) & 0xFFFF); }

struct PaintRequest {
  QImage* target;  // the window's backing image (client coordinates)
  int left, top, right, bottom;  // the area to paint, client coordinates
};

struct DrawItemRequest {
  QImage* target;  // the control's backing image
  bool focused;    // the control has the keyboard focus
  bool disabled;
  bool focusChanged;  // the request reports a focus change, not a plain redraw
};

using WindowProc = long (*)(WindowHandle window, Msg msg, uintptr_t w, intptr_t l);
long DefaultWindowProc(WindowHandle window, Msg msg, uintptr_t w, intptr_t l);

// Window class styles.
enum : unsigned { CLASS_OWNDC = 0x1, CLASS_REDRAW = 0x2, CLASS_DBLCLKS = 0x4 };

struct WindowClass {
  std::string name;
  unsigned style = 0;
  WindowProc proc = nullptr;
  uint32_t background = 0xFFFFFF;  // RGB
  std::string icon;
  std::string menu;
};

// Registers a class; false when the name is taken or the description is incomplete.
bool RegisterWindowClass(const WindowClass& windowClass);
bool IsWindowClassRegistered(const std::string& name);
// Forgets one class (false when there is none of that name).
bool UnregisterWindowClass(const std::string& name);
// Forgets every class (tests start from a clean process state).
void UnregisterAllWindowClasses();

// Window styles.
enum : unsigned {
  STYLE_CHILD = 0x1,
  STYLE_VISIBLE = 0x2,
  STYLE_BORDER = 0x4,
  STYLE_VSCROLL = 0x8,
  STYLE_HSCROLL = 0x10,
  STYLE_MAXIMIZED = 0x20,
  STYLE_OVERLAPPED_FRAME = 0x40,  // caption, system menu, thick frame, minimise and maximise boxes
  STYLE_CLIPCHILDREN = 0x80,
  STYLE_OWNERDRAW_BUTTON = 0x100,  // an owner-drawn push button (class "Button")
};
constexpr int USE_DEFAULT = -32768;

// Creates a window of a registered class (or the built-in class "Button"). The class procedure
// receives Create before this returns; null when the class is unknown or Create refused.
WindowHandle CreateWindow(const std::string& className, const std::string& title, unsigned style, int x, int y,
                          int width, int height, WindowHandle parent, int id);
void DestroyWindow(WindowHandle window);
bool IsWindow(WindowHandle window);

enum ShowMode { SHOW_HIDE = 0, SHOW_NORMAL = 1, SHOW_MAXIMIZED = 3, SHOW_DEFAULT = 10 };
void ShowWindow(WindowHandle window, int mode);
void UpdateWindow(WindowHandle window);
// Moves a child within its parent's client area (outer size, frame included).
void MoveWindow(WindowHandle window, int x, int y, int width, int height, bool repaint);
void SetWindowText(WindowHandle window, const std::string& text);
std::string GetWindowText(WindowHandle window);
// Outer rectangle relative to the parent's client area (screen for top-level windows).
void GetWindowRect(WindowHandle window, int& x, int& y, int& width, int& height);
void GetClientSize(WindowHandle window, int& width, int& height);
void EnableWindow(WindowHandle window, bool enable);
bool IsWindowEnabled(WindowHandle window);
void SetFocus(WindowHandle window);
WindowHandle GetFocus();
// Marks an area (client coordinates; null rectangle = all) for repainting.
void InvalidateRect(WindowHandle window, const int* rect4, bool erase);
WindowHandle GetParent(WindowHandle window);
// The top-level window a window or control sits in (a dialog for its controls, never its owner).
WindowHandle TopLevelOf(WindowHandle window);
int GetWindowId(WindowHandle window);
// The child with a control id.
WindowHandle GetDlgItem(WindowHandle parent, int id);
// The backing image of a window's client area (what paint messages draw into).
QImage* BackingImage(WindowHandle window);

// Scroll bars of a window created with STYLE_VSCROLL/STYLE_HSCROLL.
enum ScrollBar { SCROLLBAR_HORZ = 0, SCROLLBAR_VERT = 1 };
void SetScrollRange(WindowHandle window, ScrollBar bar, int min, int max, bool redraw);
void GetScrollRange(WindowHandle window, ScrollBar bar, int& min, int& max);
void SetScrollPos(WindowHandle window, ScrollBar bar, int pos, bool redraw);
int GetScrollPos(WindowHandle window, ScrollBar bar);
// Shows or hides a scroll bar; the client area grows or shrinks with it (a Size message follows).
void ShowScrollBar(WindowHandle window, ScrollBar bar, bool show);
bool IsScrollBarShown(WindowHandle window, ScrollBar bar);
// Scrolls the client content and the child windows by (dx, dy) pixels and marks the uncovered
// strip for repainting.
void ScrollWindow(WindowHandle window, int dx, int dy);

// Sends a message to a window's procedure at once and returns its answer.
long SendMessage(WindowHandle window, Msg msg, uintptr_t w, intptr_t l);
// Queues a message; it is delivered by the message loop.
void PostMessage(WindowHandle window, Msg msg, uintptr_t w, intptr_t l);
// Makes the message loop end with `code` once the queued messages are through.
void PostQuitMessage(int code);

// A filter offered every key message before it is dispatched, in registration order; returns
// true when it took the message. (Modeless dialogs and the accelerator table use this.)
using MessageFilter = std::function<bool(WindowHandle target, Msg msg, uintptr_t w, intptr_t l)>;
int AddMessageFilter(MessageFilter filter);
void RemoveMessageFilter(int token);

// Runs the message loop until the quit message; returns its code.
int RunMessageLoop();

int ScreenWidth();
int ScreenHeight();

// Menus of top-level windows. Opening a popup sends InitMenu to the window first; choosing an
// item sends Command(id, 0).
struct MenuItemDesc {
  int command;  // 0 for a separator
  std::string text;  // "&" marks the mnemonic, "\t" separates the shortcut text
};
struct MenuPopupDesc {
  std::string text;
  std::vector<MenuItemDesc> items;
  bool rightAligned = false;
};
void SetWindowMenu(WindowHandle window, const std::vector<MenuPopupDesc>& popups);
void EnableMenuItem(WindowHandle window, int command, bool enable);
bool IsMenuItemEnabled(WindowHandle window, int command);
void CheckMenuItem(WindowHandle window, int command, bool check);
bool IsMenuItemChecked(WindowHandle window, int command);
// Opens the popup with that index as a user would (sends InitMenu) and returns; tests use it.
void OpenMenuPopup(WindowHandle window, int index);

// The mouse capture: every mouse message goes to the capturing window until it is released.
void SetCapture(WindowHandle window);
void ReleaseCapture();
WindowHandle GetCapture();
// Confines the cursor to a screen rectangle (left, top, right, bottom; null releases it). Where
// the platform cannot hold the pointer, mouse points outside are reported at the nearest edge.
void ClipCursor(const int* rect4);
// The confinement in force: false when there is none.
bool GetClipCursor(int* rect4);
// The screen position of a client point of a window.
void ClientToScreen(WindowHandle window, int& x, int& y);
// The window's backing image changed inside the client rectangle (null: all) outside of a paint
// request: show it as it is, without asking the procedure to paint.
void BackingChanged(WindowHandle window, const int* rect4);
// Repaints a window or control at once (its procedure paints before this returns).
void RepaintNow(WindowHandle window);


// Window words: numbered values each window of the system's own classes keeps for its procedure
// (0 until set). The setter returns the previous value.
intptr_t GetWindowWord(WindowHandle window, int index);
intptr_t SetWindowWord(WindowHandle window, int index, intptr_t value);
// Named properties attached to any window (0 when there is none); RemoveProp returns the value.
void SetProp(WindowHandle window, const std::string& name, intptr_t value);
intptr_t GetProp(WindowHandle window, const std::string& name);
intptr_t RemoveProp(WindowHandle window, const std::string& name);

// The multiple-document interface: an MDI client inside a frame window holds child windows of
// registered classes, each in a frame of its own with caption and system menu. The active child
// hears MdiActivate(1) when it becomes active and MdiActivate(0) when another one does.
WindowHandle CreateMdiClient(WindowHandle frame, int x, int y, int width, int height);
// A child of a registered class inside the MDI client (outer size; USE_DEFAULT for the client's
// whole area). Create reaches the procedure before this returns; null when it refused.
WindowHandle CreateMdiChild(WindowHandle mdiClient, const std::string& className, const std::string& title,
                            unsigned style, int x, int y, int width, int height);
// The children in the order they were made.
std::vector<WindowHandle> MdiChildren(WindowHandle mdiClient);
WindowHandle MdiActiveChild(WindowHandle mdiClient);
void MdiActivate(WindowHandle mdiClient, WindowHandle child);
// Activates the child after the active one (in the order they were made, round).
void MdiActivateNext(WindowHandle mdiClient);
// The MDI client a window is a child of; null for a window that is none.
WindowHandle MdiClientOf(WindowHandle window);
// Adds an entry with a command to the system menu of an MDI child (SysCommand when chosen) and
// renames the entry that closes it.
void AddSystemMenuItem(WindowHandle child, int command, const std::string& text);
void SetSystemMenuCloseText(WindowHandle child, const std::string& text);
// The child of `parent` (an MDI client: its MDI child; any other window: its direct child
// window) under a screen point, the topmost one; null when there is none.
WindowHandle ChildWindowFromScreenPoint(WindowHandle parent, int x, int y);

// The cursor that shows a drag in progress, over every window of the program while `on`: the
// named picture (white transparent), or the platform's own drag cursor.
void ShowDragCursor(bool on, const std::string& picture = {});
bool DragCursorShown();

// The help cursor: shown over every window of the program while `on`, the normal cursors again
// when switched off.
void ShowHelpCursor(bool on);
bool HelpCursorShown();

// The Qt widget behind a window (for the GUI front end's own use).
QWidget* WidgetOf(WindowHandle window);

// Creates the QApplication if there is none (argc/argv kept for Qt).
void EnsureGuiApplication(int& argc, char** argv);

}  // namespace platform
