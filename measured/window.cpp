// The measured-value window and its index cards.
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "measured/cards.h"
#include "measured/measured.h"
#include "measured/opendlg.h"
#include "platform/drawcontext.h"
#include "platform/files.h"
#include "platform/gui/qt_responder.h"
#include "platform/paths.h"
#include "platform/picture.h"

using namespace measured;
using platform::Msg;
using platform::WindowHandle;

namespace {

// Window words of the measured-value window.
enum : int { W_KIND = kWindowKindWord, W_FILE = 1, W_SCROLLSTATE = 2, W_OFFSETX = 3, W_OFFSETY = 4, W_BUTTONBAR = 5 };
// Window words of an index card.
enum : int { C_SET = 0, C_REGION = 1, C_SELECTED = 2, C_PICTURE = 3 };
constexpr int kCmdNextWindow = 8;  // the system-menu entry that activates the next MDI child

// The library's statics: one measured-value window per process.
struct MeasuredState {
  // Supplied by the host. INIT_MEASURED keeps them while it resets the other members.
  MeasuredHooks hooks;
  // Counted in scroll steps; the window words W_OFFSETX and W_OFFSETY hold the same distance in
  // pixels, kPixelsPerScrollPosition times as much.
  int posH = 0, posV = 0;  // scroll positions
  // True from a press in the region of a selected card until EndDrag, so that other releases of
  // the button do not count as a drop.
  bool dragging = false;
  bool loading = false;     // cards are being made: their sizes do not re-evaluate the bars yet
  bool evaluating = false;  // the bars are being re-evaluated (showing one resizes the window)
  // MakeCard appends to it and a card's Destroy message removes the card again. Code that destroys
  // cards must not iterate over this vector itself.
  std::vector<WindowHandle> cards;  // the cards of the window in file order
};
MeasuredState g_state;

void Box(WindowHandle owner, int number) {
  platform::MessageBox(owner, MeasuredText(number), "Fehler", platform::BOX_OK | platform::BOX_ICONSTOP);
}

WindowHandle FrameOf(WindowHandle mdiClient) { return mdiClient ? platform::GetParent(mdiClient) : nullptr; }

// The button bar's handle comes from the window word set in CreateMeasuredWindow. Without a hook
// the call does nothing.
void SetButton(WindowHandle window, int state) {
  if (g_state.hooks.setButtonState)
    g_state.hooks.setButtonState(reinterpret_cast<WindowHandle>(platform::GetWindowWord(window, W_BUTTONBAR)),
                                 CMD_VIEW_SET_INFO, state);
}

// The window words own the set and the region; both are freed in the card's Destroy message. A
// word of 0 reads as a null pointer.
CardSet* SetOf(WindowHandle card) { return reinterpret_cast<CardSet*>(platform::GetWindowWord(card, C_SET)); }
Rect* RegionOf(WindowHandle card) { return reinterpret_cast<Rect*>(platform::GetWindowWord(card, C_REGION)); }
bool Selected(WindowHandle card) { return platform::GetWindowWord(card, C_SELECTED) != 0; }

// At most one card is selected: LoadFile marks the first, and a press clears the old mark before
// setting the new one. Null means there are no cards or none is selected.
WindowHandle SelectedCard() {
  for (WindowHandle c : g_state.cards)
    if (Selected(c)) return c;
  return nullptr;
}

// The client holds children of other kinds too. The word set on Create tells them apart, and the
// null test lets callers pass an absent active child.
bool IsMeasuredWindow(WindowHandle w) { return w && platform::GetWindowWord(w, W_KIND) == kMeasuredValueWindowMark; }

WindowHandle FindMeasuredWindow(WindowHandle mdiClient) {
  for (WindowHandle w : platform::MdiChildren(mdiClient))
    if (IsMeasuredWindow(w)) return w;
  return nullptr;
}

// Setting the word to 0 hands back the old pointer. A second call, as when a cleared window is
// destroyed, then deletes null, which does nothing.
void FreeFileRecord(WindowHandle window) {
  delete reinterpret_cast<MEASUREDVALUEFILE*>(platform::SetWindowWord(window, W_FILE, 0));
}

// A bar's position and offset back to 0, contents moved along.
void ScrollHome(WindowHandle window, bool vertical) {
  int& pos = vertical ? g_state.posV : g_state.posH;
  int word = vertical ? W_OFFSETY : W_OFFSETX;
  int offset = static_cast<int>(platform::GetWindowWord(window, word));
  // The offset is how far the cards have been moved up or left, so scrolling by the positive
  // offset brings them back.
  if (offset) platform::ScrollWindow(window, vertical ? 0 : offset, vertical ? offset : 0);
  platform::SetWindowWord(window, word, 0);
  pos = 0;
  platform::SetScrollPos(window, vertical ? platform::SCROLLBAR_VERT : platform::SCROLLBAR_HORZ, 0, true);
}

// Decides from the cards' rectangles which bars are needed, sets their ranges and shows or hides
// them. It is run once after loading and again whenever the window or a card changes size.
void EvaluateScrollBars(WindowHandle window) {
  // Showing a bar resizes the window, whose Size message leads back here; the flag ends that
  // recursion. During loading the evaluation would otherwise run for each new card.
  if (g_state.evaluating || g_state.loading) return;
  g_state.evaluating = true;
  // Showing or hiding a bar changes the client area, which may change what the other needs.
  for (int round = 0; round < 3; ++round) {
    std::vector<Rect> rects;
    for (WindowHandle c : g_state.cards) {
      int x, y, w, h;
      platform::GetWindowRect(c, x, y, w, h);
      rects.push_back({x, y, x + w, y + h});
    }
    int cw, ch;
    platform::GetClientSize(window, cw, ch);
    // The rectangles are those of the cards as already scrolled, so the current offsets go along
    // with them.
    ScrollNeed need = measured::EvaluateScrollBars(rects, cw, ch, static_cast<int>(platform::GetWindowWord(window, W_OFFSETX)),
                                                   static_cast<int>(platform::GetWindowWord(window, W_OFFSETY)));
    int before = static_cast<int>(platform::GetWindowWord(window, W_SCROLLSTATE));
    for (bool vertical : {false, true}) {
      int bit = vertical ? BARS_VERT : BARS_HORZ;
      auto bar = vertical ? platform::SCROLLBAR_VERT : platform::SCROLLBAR_HORZ;
      if (need.state & bit) {
        int max = vertical ? need.vertMax : need.horzMax;
        platform::SetScrollRange(window, bar, 0, max, true);
        int& pos = vertical ? g_state.posV : g_state.posH;
        platform::SetScrollPos(window, bar, std::min(pos, max), true);
        platform::ShowScrollBar(window, bar, true);
      } else {
        // Only a bar that was shown can have left an offset, so the cards are moved back before
        // such a bar disappears.
        if (before & bit) ScrollHome(window, vertical);
        platform::SetScrollRange(window, bar, 0, 0, true);
        platform::ShowScrollBar(window, bar, false);
      }
    }
    platform::SetWindowWord(window, W_SCROLLSTATE, need.state);
    // The first round does not end the loop even if the state is unchanged, because showing or
    // hiding may have altered the client area. From the second on, a stable state is enough, and
    // three rounds are the limit.
    if (need.state == before && round > 0) break;
  }
  g_state.evaluating = false;
}

// Turns a scroll code into a new position, limits it and moves the cards by the difference in
// pixels. The position, the offset word and the bar are updated together and must stay in step.
void Scroll(WindowHandle window, bool vertical, uintptr_t code, intptr_t thumb) {
  int& pos = vertical ? g_state.posV : g_state.posH;
  int word = vertical ? W_OFFSETY : W_OFFSETX;
  auto bar = vertical ? platform::SCROLLBAR_VERT : platform::SCROLLBAR_HORZ;
  int min = 0, max = 0;
  platform::GetScrollRange(window, bar, min, max);
  int offset = static_cast<int>(platform::GetWindowWord(window, word));
  switch (code) {
    case platform::SCROLL_LINEUP: pos -= kScrollLine; break;
    case platform::SCROLL_LINEDOWN: pos += kScrollLine; break;
    case platform::SCROLL_PAGEUP: pos -= kScrollPage; break;
    case platform::SCROLL_PAGEDOWN: pos += kScrollPage; break;
    case platform::SCROLL_THUMBPOSITION: pos = static_cast<int>(thumb); break;
    case platform::SCROLL_TOP: pos = 0; break;
    case platform::SCROLL_BOTTOM: pos = max; break;
    case platform::SCROLL_ENDSCROLL:
      // Back at the start, the bars can be judged afresh, for instance to hide one that is no
      // longer needed. Elsewhere the end of scrolling changes nothing.
      if (pos == 0 && offset == 0) EvaluateScrollBars(window);
      return;
    default: return;
  }
  // Stepping past either end stops there; with an empty range the position is forced to 0.
  pos = std::clamp(pos, 0, std::max(0, max));
  // Old offset minus new offset. Going from 5 to 55 pixels gives -50, which moves the cards up by
  // 50; at either end the difference is 0 and nothing is moved.
  int delta = offset - kPixelsPerScrollPosition * pos;
  if (delta) platform::ScrollWindow(window, vertical ? 0 : delta, vertical ? delta : 0);
  platform::SetWindowWord(window, word, kPixelsPerScrollPosition * pos);
  platform::SetScrollPos(window, bar, pos, true);
}

// The window without file and cards, titled with text 104.
void ClearWindow(WindowHandle window) {
  platform::SetWaitCursor(true);
  // The file record points into the first card's set without owning it. It goes first, so no
  // record is left pointing at a freed set.
  FreeFileRecord(window);
  platform::SetWindowText(window, MeasuredText(MSG_TITLE));
  // Destroying a card removes it from g_state.cards, which would invalidate an iteration over that
  // vector; the loop therefore runs over a copy.
  std::vector<WindowHandle> cards = g_state.cards;
  for (WindowHandle c : cards) platform::DestroyWindow(c);
  g_state.cards.clear();
  // With the cards gone, so are the bars: back to position 0 and hidden.
  for (bool vertical : {false, true}) {
    ScrollHome(window, vertical);
    auto bar = vertical ? platform::SCROLLBAR_VERT : platform::SCROLLBAR_HORZ;
    platform::SetScrollRange(window, bar, 0, 0, true);
    platform::ShowScrollBar(window, bar, false);
  }
  platform::SetWindowWord(window, W_SCROLLSTATE, BARS_NONE);
  platform::SetWaitCursor(false);
}

// Creates the window without a file. The Create message has already set the kind, the offsets and
// the hidden bars when the handle comes back; only the button bar is added here, as the procedure
// does not know it.
WindowHandle CreateMeasuredWindow(WindowHandle mdiClient, WindowHandle buttonBar) {
  WindowHandle w = platform::CreateMdiChild(mdiClient, kMeasuredValueWindowClass, MeasuredText(MSG_TITLE),
                                            platform::STYLE_VSCROLL | platform::STYLE_HSCROLL, platform::USE_DEFAULT,
                                            platform::USE_DEFAULT, platform::USE_DEFAULT, platform::USE_DEFAULT);
  if (!w) return nullptr;
  platform::SetWindowWord(w, W_BUTTONBAR, reinterpret_cast<intptr_t>(buttonBar));
  platform::SetSystemMenuCloseText(w, "Sch&ließen\tStrg+F4");
  // Choosing the entry comes back as a SysCommand message with this number.
  platform::AddSystemMenuItem(w, kCmdNextWindow, "&Nächstes Fenster\tStrg+F6");
  return w;
}

// The library's own pictures, by their resource numbers.
constexpr char kIconPicture[] = "MEASURED:2001";
// Used when a set names no icon or the host's hook supplies no picture for it.
constexpr char kCardBitmap[] = "MEASURED:2120";
constexpr char kDragCursor[] = "MEASURED:2200";

// A small plot: two axes and a step response.
void DrawStepResponse(platform::DrawContext& dc, int x, int y) {
  // Coordinates are relative to (x, y) and reach 26 to the right and 21 down, which fits the 28 x
  // 24 card picture as well as the frame of the window icon.
  dc.line(x + 3, y + 2, x + 3, y + 21);
  dc.line(x + 3, y + 20, x + 26, y + 20);
  dc.line(x + 4, y + 18, x + 9, y + 18);
  dc.line(x + 9, y + 18, x + 9, y + 8);
  dc.line(x + 9, y + 8, x + 12, y + 6);
  dc.line(x + 12, y + 6, x + 16, y + 9);
  dc.line(x + 16, y + 9, x + 25, y + 8);
}

// The names must be registered before a card loads its picture or a drag shows its cursor, so
// MEASURED_LIBMAIN calls this first.
void RegisterPictures() {
  platform::RegisterDrawnPicture(kCardBitmap, 28, 24, [](platform::DrawContext& dc) { DrawStepResponse(dc, 0, 0); });
  // The window's icon: an index card with its plot.
  platform::RegisterDrawnPicture(kIconPicture, 32, 32, [](platform::DrawContext& dc) {
    dc.frameRect(1, 5, 31, 27, platform::RGB_BLACK);
    DrawStepResponse(dc, 2, 4);
  });
  // The drag cursor: a small card under the pointer's tip.
  platform::RegisterDrawnPicture(kDragCursor, 32, 32, [](platform::DrawContext& dc) {
    dc.fillRect(8, 12, 30, 26, 0x000001);
    dc.fillRect(9, 13, 29, 25, 0xFEFEFE);
    dc.line(11, 19, 27, 19);
    // Eight rows, each one pixel longer than the last, from columns 1 to 2 in row 1 down to 1 to 9
    // in row 8, make a small triangle with its tip at the top left.
    for (int i = 0; i < 8; ++i) dc.line(1, 1 + i, 2 + i, 1 + i);
  });
}

// Creates the card for set k and gives the set to it. False means the window could not be created;
// the set is then still held by the unique_ptr and freed with it.
bool MakeCard(WindowHandle window, uint32_t k, std::unique_ptr<CardSet> set) {
  Rect r = CardRect(k);
  int ox = static_cast<int>(platform::GetWindowWord(window, W_OFFSETX));
  int oy = static_cast<int>(platform::GetWindowWord(window, W_OFFSETY));
  // CardRect gives the place in the unscrolled list, so the present offsets are subtracted. The id
  // is k + 1, which keeps 0 free.
  WindowHandle card = platform::CreateWindow(kIndexCardWindowClass, "", platform::STYLE_CHILD | platform::STYLE_BORDER,
                                             r.left - ox, r.top - oy, kCardWidth, kCardHeight, window,
                                             static_cast<int>(k) + 1);
  if (!card) return false;
  // The client area inside the card's one-pixel border (the window sizes it when it is shown).
  const int cw = kCardWidth - 2, ch = kCardHeight - 2;
  // With a client width of 398 and an inset of 5 the region spans columns 5 to 392; its right edge
  // of 393 is exclusive.
  platform::SetWindowWord(card, C_REGION,
                          reinterpret_cast<intptr_t>(new Rect{kCardInset, kCardInset, cw - kCardInset, ch - kCardInset}));
  platform::SetWindowWord(card, C_SELECTED, 0);
  platform::Picture* picture = nullptr;
  // The host is asked only if the set has an icon path and a hook is there; whatever comes back
  // empty falls back to the built-in picture.
  if (set->header.strIconPath[0] && g_state.hooks.loadBitmap) picture = g_state.hooks.loadBitmap(set->header.strIconPath);
  if (!picture) picture = platform::LoadPicture(kCardBitmap);
  platform::SetWindowWord(card, C_PICTURE, reinterpret_cast<intptr_t>(picture));
  // From here on the card owns the set and frees it when destroyed.
  platform::SetWindowWord(card, C_SET, reinterpret_cast<intptr_t>(set.release()));
  g_state.cards.push_back(card);
  // Showing sizes the card and so asks for new scroll bars, a request that g_state.loading holds
  // back until the whole file is in.
  platform::ShowWindow(card, platform::SHOW_NORMAL);
  return true;
}

// Steps 4 to 6 of opening: the file read, the cards made, the title set.
void LoadFile(WindowHandle window, const std::string& path, const std::string& name) {
  std::vector<std::unique_ptr<CardSet>> sets;
  int msg = 0;
  uint32_t count = 0;
  try {
    std::optional<std::string> bytes = platform::ReadWholeFile(path);
    if (!bytes) {
      Box(window, MSG_SHORT_READ);
      return;
    }
    auto* record = new MEASUREDVALUEFILE{};
    std::snprintf(record->FileName, sizeof record->FileName, "%s", name.c_str());
    std::snprintf(record->PathName, sizeof record->PathName, "%s", path.c_str());
    // The window owns the record from this point, so a failure during the parse below is cleaned
    // up by ClearWindow.
    platform::SetWindowWord(window, W_FILE, reinterpret_cast<intptr_t>(record));
    platform::SetWaitCursor(true);
    // Returns 0 or the number of the message to show, and fills `sets` in file order.
    msg = LoadCardSets(*bytes, sets);
    platform::SetWaitCursor(false);
    if (!msg) {
      count = static_cast<uint32_t>(sets.size());
      record->CountSet = count;
      // Moving the unique_ptrs into the cards does not move the sets themselves, so this pointer
      // stays valid as long as the first card lives.
      record->hMemSetAnchor = sets.empty() ? nullptr : &sets.front()->header;
    }
  } catch (const std::bad_alloc&) {
    // The exception may have skipped the call that switches the wait cursor off.
    platform::SetWaitCursor(false);
    msg = MSG_NO_MEMORY;
  }
  if (msg) {
    Box(window, msg);
    ClearWindow(window);
    return;
  }
  // A file without sets is valid: its record is kept, but the window stays without cards and keeps
  // its plain title.
  if (count == 0) return;
  g_state.loading = true;
  bool made = true;
  try {
    for (uint32_t k = 0; k < count && made; ++k) made = MakeCard(window, k, std::move(sets[k]));
  } catch (const std::bad_alloc&) {
    Box(window, MSG_NO_MEMORY);
    made = false;
  }
  g_state.loading = false;
  // Cards that were already made are removed again, so the window holds the cards of the whole
  // file or none.
  if (!made) {
    ClearWindow(window);
    return;
  }
  // The selection has to be set before SelectedCard is asked below, since the information button
  // depends on it.
  platform::SetWindowWord(g_state.cards.front(), C_SELECTED, 1);
  platform::SetWindowText(window, MeasuredText(MSG_TITLE) + " " + name);
  // One evaluation for the complete list replaces those suppressed while loading.
  EvaluateScrollBars(window);
  if (SelectedCard()) SetButton(window, kButtonEnabled);
}

// The measured-value window frees the remembered directory when it goes. An open that leaves no
// such window drops it at once: it holds the directory that was current, which the next open
// remembers again, and nothing else would free it.
void DropRememberedWithoutWindow(WindowHandle mdiClient) {
  if (!FindMeasuredWindow(mdiClient))
    delete reinterpret_cast<std::string*>(platform::RemoveProp(mdiClient, kRememberedDirectoryProp));
}

// Steps 3 to 8 of opening, for the name the dialog chose in its directory.
WindowHandle ShowChosenFile(WindowHandle mdiClient, WindowHandle buttonBar) {
  OpenDialogState& dlg = OpenDialog();
  WindowHandle window = FindMeasuredWindow(mdiClient);
  if (window) ClearWindow(window);
  else window = CreateMeasuredWindow(mdiClient, buttonBar);
  if (window) {
    // The chosen name may differ in case from the one on disk, as DATEN.DAT does from daten.dat;
    // without this step opening it could fail on a case-sensitive file system.
    std::string path = platform::ResolveCaseInsensitive(platform::JoinPath(dlg.directory, dlg.chosen));
    LoadFile(window, path, dlg.chosen);
  }
  // The window may have been destroyed meanwhile, and the property with it.
  if (auto* now = reinterpret_cast<std::string*>(platform::GetProp(mdiClient, kRememberedDirectoryProp))) *now = dlg.directory;
  DropRememberedWithoutWindow(mdiClient);
  return window;
}

// Runs the dialog from the remembered directory, or from the current one the first time, and goes
// on to ShowChosenFile if it ends with 1. Any other ending returns 0.
intptr_t OpenMeasuredValueFile(WindowHandle mdiClient, WindowHandle buttonBar) {
  OpenDialogState& dlg = OpenDialog();
  auto* remembered = reinterpret_cast<std::string*>(platform::GetProp(mdiClient, kRememberedDirectoryProp));
  if (remembered) {
    dlg.directory = *remembered;
  } else {
    dlg.directory = platform::CurrentDirectory();
    // The client's property owns this string; it is freed with the measured-value window or by
    // DropRememberedWithoutWindow.
    remembered = new std::string(dlg.directory);
    platform::SetProp(mdiClient, kRememberedDirectoryProp, reinterpret_cast<intptr_t>(remembered));
  }
  int result = 0;
  try {
    platform::ModalDialog box(OpenBoxDescription(), OPENDLGPROC, FrameOf(mdiClient));
    result = box.run();
  } catch (const std::bad_alloc&) {
    Box(FrameOf(mdiClient), MSG_NO_DIALOG);
    result = 0;
  }
  if (result != 1) {
    // The user may have walked through directories before cancelling. The state goes back to the
    // remembered one, so that walk has no effect on the next open.
    dlg.directory = *remembered;
    DropRememberedWithoutWindow(mdiClient);
    return 0;
  }
  return reinterpret_cast<intptr_t>(ShowChosenFile(mdiClient, buttonBar));
}

// The order matters: texts first, then the inversion that turns them white on black, and the
// picture last so that it keeps its own colours on a selected card.
void PaintCard(WindowHandle card, const platform::PaintRequest& req) {
  platform::DrawContext dc(req.target);
  // Only the area asked for, which was erased: the inversion must happen once on every pixel.
  dc.setClip(req.left, req.top, req.right, req.bottom);
  dc.selectFont(platform::FONT_VARIABLE);
  CardSet* set = SetOf(card);
  if (set) {
    dc.textOut(kLabelX, kLabelY, CardLabel(set->header));  // the file's bytes, Windows-1252 as drawing texts are
    dc.textOut(kDateX, kDateY, CardDate(set->header));
  }
  if (Selected(card)) {
    if (Rect* r = RegionOf(card)) {
      dc.invertRect(r->left, r->top, r->right, r->bottom);
      // The focus frame is drawn on a selected card only, which is why the loss of focus has to
      // repaint just that one.
      if (platform::GetFocus() == card) dc.focusRect(r->left, r->top, r->right, r->bottom);
    }
  }
  if (auto* pic = reinterpret_cast<platform::Picture*>(platform::GetWindowWord(card, C_PICTURE)))
    dc.stretchBlit(*pic, 0, 0, pic->width(), pic->height(), kCardPicture.left, kCardPicture.top,
                   kCardPicture.right - kCardPicture.left, kCardPicture.bottom - kCardPicture.top);
}

// The repaint draws the focus frame. A card that already has the focus is left alone.
void TakeFocus(WindowHandle card) {
  if (platform::GetFocus() == card) return;
  platform::SetFocus(card);
  platform::InvalidateRect(card, nullptr, true);
}

// Ends a drag at a point given relative to the card. The topmost decision is the kind of MDI child
// under it: a diagram window receives the set, anything else, including no window, gives the
// message.
void EndDrag(WindowHandle card, intptr_t point) {
  int x = platform::PointX(point), y = platform::PointY(point);
  platform::ClientToScreen(card, x, y);
  WindowHandle window = platform::GetParent(card);
  WindowHandle target = platform::ChildWindowFromScreenPoint(platform::MdiClientOf(window), x, y);
  // The cursor and the mouse are given back before anything is said, so the box can be answered.
  platform::ShowDragCursor(false);
  platform::ReleaseCapture();
  g_state.dragging = false;
  if (target && platform::GetWindowWord(target, kWindowKindWord) == kDiagramWindowMark) {
    // The receiver gets a pointer to the header inside the card's set, which lives as long as the
    // card; it has to copy what it wants to keep.
    platform::SendMessage(target, kTakeMeasuredValueSet, 0, reinterpret_cast<intptr_t>(&SetOf(card)->header));
  } else {
    Box(card, MSG_NO_DIAGRAM);
  }
}

}  // namespace

namespace measured {
// g_state is local to this source file, so code elsewhere in the library reads the hooks through
// this reference and sees later changes to them.
const MeasuredHooks& Hooks() { return g_state.hooks; }
}  // namespace measured

// Replaces the whole set of hooks; one left empty switches its function off, as the calls here
// test for it first.
void SetMeasuredHooks(MeasuredHooks hooks) { g_state.hooks = std::move(hooks); }

// Resets scroll positions, flags, the card list and the dialog's directory and extension. The list
// is emptied without destroying windows, so call this while no measured-value window is open.
void INIT_MEASURED() {
  MeasuredHooks hooks = std::move(g_state.hooks);
  g_state = MeasuredState{};
  g_state.hooks = std::move(hooks);
  OpenDialog() = OpenDialogState{};
}

// The result depends on the command: the window handle for open, 1 or 0 for close and the hook's
// own value for information. 0 also stands for nothing done.
intptr_t DOMEASUREDVALUEWNDCOMMAND(WindowHandle owner, WindowHandle mdiClient, WindowHandle buttonBar, int command,
                                   int32_t) {
  switch (command) {
    case CMD_VIEW_OPEN_MEASURED: return OpenMeasuredValueFile(mdiClient, buttonBar);
    case CMD_VIEW_CLOSE_MEASURED: return CLOSEMEASUREDVALUEWND(mdiClient);
    case CMD_VIEW_SET_INFO: {
      WindowHandle active = platform::MdiActiveChild(mdiClient);
      // The information is for the window the user is working in, so a measured-value window
      // behind another child does not count.
      if (!IsMeasuredWindow(active)) return 0;
      WindowHandle card = SelectedCard();
      if (!card || !g_state.hooks.showInfo) return 0;
      return g_state.hooks.showInfo(owner, &SetOf(card)->header);
    }
    default: return 0;
  }
}

intptr_t MeasuredOpenFile(WindowHandle mdiClient, WindowHandle buttonBar, const std::string& path) {
  OpenDialogState& dlg = OpenDialog();
  // Made absolute first, so the remembered directory stays right if the current directory changes.
  std::string dir = platform::DirectoryOf(platform::AbsolutePath(path));
  // "/tmp/x/" becomes "/tmp/x", the form in which directories are remembered; the root "/" has a
  // size of 1 and is kept.
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  std::string checked;
  // The same check as in the dialog, with the extension last set there. It precedes any change to
  // the state or the window, so a refused file leaves both as they were.
  if (int msg = CheckFileName(dir, platform::UpperCase(platform::FileNameOf(path)), dlg.defaultExtension, checked)) {
    Box(FrameOf(mdiClient), msg);
    return 0;
  }
  dlg.directory = dir;
  dlg.chosen = checked;
  // Creates the property only if it is missing. An existing string is updated in ShowChosenFile,
  // and setting a new one over it would lose the old.
  if (!platform::GetProp(mdiClient, kRememberedDirectoryProp))
    platform::SetProp(mdiClient, kRememberedDirectoryProp, reinterpret_cast<intptr_t>(new std::string(dir)));
  return reinterpret_cast<intptr_t>(ShowChosenFile(mdiClient, buttonBar));
}

// Returns 1 if a window was closed and 0 if there was none. The file record, the remembered
// directory and the menu entry are dealt with by the window's Destroy message.
int CLOSEMEASUREDVALUEWND(WindowHandle mdiClient) {
  WindowHandle w = FindMeasuredWindow(mdiClient);
  if (!w) return 0;
  platform::DestroyWindow(w);
  return 1;
}

long MPMEASUREDVALUEWNDPROC(WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  switch (msg) {
    case Msg::Create:
      platform::SetWindowWord(window, W_KIND, kMeasuredValueWindowMark);
      platform::SetWindowWord(window, W_FILE, 0);
      platform::EnableMenuItem(FrameOf(platform::MdiClientOf(window)), CMD_VIEW_CLOSE_MEASURED, true);
      // The positions are statics that outlive a window, so a new one must not start with those of
      // its predecessor.
      g_state.posH = g_state.posV = 0;
      platform::SetWindowWord(window, W_OFFSETX, 0);
      platform::SetWindowWord(window, W_OFFSETY, 0);
      for (auto bar : {platform::SCROLLBAR_HORZ, platform::SCROLLBAR_VERT}) {
        platform::SetScrollRange(window, bar, 0, 0, false);
        platform::ShowScrollBar(window, bar, false);
      }
      platform::SetWindowWord(window, W_SCROLLSTATE, BARS_NONE);
      return 0;
    case Msg::Destroy: {
      FreeFileRecord(window);
      WindowHandle client = platform::MdiClientOf(window);
      // The directory is remembered for as long as this window exists; the next open starts from
      // the current directory again.
      delete reinterpret_cast<std::string*>(platform::RemoveProp(client, kRememberedDirectoryProp));
      platform::EnableMenuItem(FrameOf(client), CMD_VIEW_CLOSE_MEASURED, false);
      return 0;
    }
    case Msg::Size: EvaluateScrollBars(window); return 0;
    case Msg::SysCommand:
      if (w == kCmdNextWindow) platform::MdiActivateNext(platform::MdiClientOf(window));
      return 0;
    case Msg::HScroll: Scroll(window, false, w, l); return 0;
    case Msg::VScroll: Scroll(window, true, w, l); return 0;
    case Msg::MdiActivate:
      // `w` is 0 when the window loses activation. On gaining it, the button is enabled only if
      // there is a selected card to give information on.
      if (!w) SetButton(window, kButtonDisabled);
      else if (SelectedCard()) SetButton(window, kButtonEnabled);
      return 0;
    default: return platform::DefaultWindowProc(window, msg, w, l);
  }
}

// The first press on a card selects it; a drag needs a further press once it is selected. The
// card's window words hold all it needs, and the shared state knows just whether a drag is on.
long MEASUREDVALUEINDEXCARDWNDPROC(WindowHandle card, Msg msg, uintptr_t w, intptr_t l) {
  switch (msg) {
    case Msg::Paint: PaintCard(card, *reinterpret_cast<const platform::PaintRequest*>(l)); return 0;
    case Msg::LButtonDown: {
      if (Selected(card)) {
        TakeFocus(card);
        Rect* r = RegionOf(card);
        int x = platform::PointX(l), y = platform::PointY(l);
        // The region is half-open: with edges 5 and 393, x = 5 starts a drag and x = 393 does not.
        // A press on the margin still takes the focus.
        if (r && x >= r->left && x < r->right && y >= r->top && y < r->bottom) {
          platform::ShowDragCursor(true, kDragCursor);
          // With the capture the release arrives at this card wherever the pointer is, which
          // EndDrag relies on to find the target.
          platform::SetCapture(card);
          g_state.dragging = true;
        }
        return 0;
      }
      // The old selection is cleared first, which keeps at most one card marked.
      if (WindowHandle other = SelectedCard()) {
        platform::SetWindowWord(other, C_SELECTED, 0);
        platform::InvalidateRect(other, nullptr, true);
      }
      platform::SetWindowWord(card, C_SELECTED, 1);
      platform::InvalidateRect(card, nullptr, true);
      return 0;
    }
    case Msg::LButtonUp:
      if (g_state.dragging) EndDrag(card, l);
      TakeFocus(card);
      return 0;
    case Msg::KillFocus:
      // Repaints the card without its focus frame; an unselected card has none to remove.
      if (Selected(card)) platform::InvalidateRect(card, nullptr, true);
      return 0;
    case Msg::Size:
      // `w` and `l` carry the new client size. While the window is being created the region does
      // not exist yet, hence the test.
      if (Rect* r = RegionOf(card)) *r = {kCardInset, kCardInset, static_cast<int>(w) - kCardInset, static_cast<int>(l) - kCardInset};
      if (WindowHandle parent = platform::GetParent(card)) EvaluateScrollBars(parent);
      return 0;
    case Msg::Destroy:
      delete SetOf(card);
      delete RegionOf(card);
      platform::DestroyPicture(reinterpret_cast<platform::Picture*>(platform::GetWindowWord(card, C_PICTURE)));
      // With the words at 0, a message that still reaches the card finds null pointers and not
      // freed memory.
      for (int word : {C_SET, C_REGION, C_PICTURE}) platform::SetWindowWord(card, word, 0);
      std::erase(g_state.cards, card);
      return 0;
    default: return platform::DefaultWindowProc(card, msg, w, l);
  }
}

// Can be called repeatedly: a class that is already registered is skipped. Returns 0 as soon as a
// registration fails, otherwise 1.
int MEASURED_LIBMAIN() {
  RegisterPictures();
  platform::WindowClass window;
  window.name = kMeasuredValueWindowClass;
  window.proc = MPMEASUREDVALUEWNDPROC;
  window.icon = kIconPicture;
  platform::WindowClass card;
  card.name = kIndexCardWindowClass;
  card.proc = MEASUREDVALUEINDEXCARDWNDPROC;
  if (!platform::IsWindowClassRegistered(window.name) && !platform::RegisterWindowClass(window)) return 0;
  if (!platform::IsWindowClassRegistered(card.name) && !platform::RegisterWindowClass(card)) return 0;
  return 1;
}

// The counterpart of MEASURED_LIBMAIN for the two window classes; the pictures stay registered.
void MEASURED_WEP() {
  platform::UnregisterWindowClass(kMeasuredValueWindowClass);
  platform::UnregisterWindowClass(kIndexCardWindowClass);
}

namespace {
// Loading the library registers its classes. Nothing is unregistered when the process ends.
struct LibraryLifetime {
  // Runs during static initialisation, before main, so a host can open files without calling
  // MEASURED_LIBMAIN itself.
  LibraryLifetime() { MEASURED_LIBMAIN(); }
};
LibraryLifetime g_lifetime;
}  // namespace
