/*
 * Runs the viewer's frame window, with a button bar and an MDI client holding measured-value and
 * diagram windows. ViewMain parses the arguments, StartView builds the windows and opens a given
 * file, and the message loop then feeds FrameProc and DiagramProc. Menu commands reach Command,
 * which acts on the active window. Each diagram window owns one DiagramRecord, reached through
 * DiagramOf; changes to it go through the DIAGRAM_ functions and end in a repaint. The window
 * handles and the last diagram directory are shared in g_view, so StartView must have filled it
 * before the other functions are used.
 */
#include "host/view.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "chartfile/chartfile.h"
#include "chartfile/diagreader.h"
#include "chartkit/chartkit.h"
#include "measured/measured.h"
#include "outside/bitmap/bitmap.h"
#include "outside/button/button.h"
#include "outside/graph/graph.h"
#include "outside/help/help.h"
#include "outside/info/info.h"
#include "platform/files.h"
#include "platform/gui/qt_responder.h"
#include "platform/paths.h"
#include "platform/textcodec.h"
#include "resources/commands.h"

namespace view {

using platform::Msg;
using platform::WindowHandle;

namespace {

constexpr char kFrameClass[] = "TesselViewFrame";
constexpr char kDiagramClass[] = "TesselViewDiagram";
constexpr char kCaption[] = "tessel-view";
// The record's pointer is kept in this window word, beside the kind mark in kWindowKindWord;
// DiagramOf checks the mark before it trusts the pointer.
constexpr int kDiagramWord = 1;  // the diagram window's DiagramRecord
constexpr int kFigureCount = 16;
// Posted to a diagram window that took a set: it becomes the active window once the card that
// was dropped has had its button-up (and its focus), so the menu acts on the new curve's diagram.
constexpr Msg kActivateDiagram = platform::UserMessage(2);

// State of the one viewer in the process. When the frame is destroyed just the handles are reset,
// so the window numbering and the last directory carry on if StartView is called again.
struct ViewState {
  ViewWindows windows;
  int diagramsMade = 0;
  std::string lastDiagramDirectory;  // where the last diagram was saved or opened
  int libraryBoxes = 0;              // boxes SAVEDIAGRAM has shown
};
ViewState g_view;

void Box(const std::string& text) {
  platform::MessageBox(g_view.windows.frame, text, kCaption, platform::BOX_OK | platform::BOX_ICONSTOP);
}

// SAVEDIAGRAM's boxes, decoded from the library's Windows-1252 texts.
int HostBox(void*, const char* text, const char* caption, uint32_t style) {
  // Counted so that SaveDiagram can tell whether a failed save has already been reported. Null
  // texts are shown as empty ones.
  ++g_view.libraryBoxes;
  return platform::MessageBox(g_view.windows.frame, platform::DecodeCp1252(text ? text : ""),
                              platform::DecodeCp1252(caption ? caption : ""), style);
}

bool IsDiagramWindow(WindowHandle w) { return w && platform::GetWindowWord(w, kWindowKindWord) == kDiagramWindowMark; }

// Null when no child is active or when the active one is a measured-value window, so diagram
// commands do nothing there.
WindowHandle ActiveDiagram() {
  WindowHandle w = platform::MdiActiveChild(g_view.windows.mdiClient);
  return IsDiagramWindow(w) ? w : nullptr;
}

// The diagram's scaling is recomputed and the window repainted.
void Rescale(WindowHandle window, DiagramRecord* d) {
  // The flag does not scale by itself: the next Paint sees it, computes the scale and then draws.
  DIAGRAM_SETSCALEFLAG(d, 1);
  DIAGRAM_UPDATEWND(window, d);
}

// Attaches a dropped set to the window's diagram. An attached curve may change the value range, so
// it needs a rescale; the other results leave the picture alone and are explained in a box.
void TakeSet(WindowHandle window, const MEASUREDVALUESET* set) {
  DiagramRecord* d = DiagramOf(window);
  if (!d || !set) return;
  switch (DIAGRAM_KNOTWITHCURVE(d, set)) {
    case KNOT_ATTACHED:
      Rescale(window, d);
      platform::PostMessage(window, kActivateDiagram, 0, 0);
      break;
    case KNOT_IDENTICAL: Box("Diese Kurve ist schon im Diagramm."); break;
    case KNOT_NO_FIGURE: Box("Die Kurve paßt zu keiner Darstellung der Kurven im Diagramm."); break;
    default: Box("Die Kurve kann nicht in das Diagramm übernommen werden."); break;
  }
}

// Window procedure of the diagram windows: it creates the DiagramRecord, keeps its drawing range
// at the client size, draws it and frees it. Until Create has stored the record DiagramOf gives
// null, so the other messages check for that.
long DiagramProc(WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  switch (msg) {
    case Msg::Create: {
      auto* d = new (std::nothrow) DiagramRecord{};
      if (!d) return -1;
      DIAGRAM_INIT(d);
      platform::SetWindowWord(window, kWindowKindWord, kDiagramWindowMark);
      platform::SetWindowWord(window, kDiagramWord, reinterpret_cast<intptr_t>(d));
      return 0;
    }
    case Msg::Size: {
      DiagramRecord* d = DiagramOf(window);
      if (!d) return 0;
      // The rectangle has 16-bit fields, so the size is capped first: a width of 40000 becomes
      // 32767, where a plain cast would give -25536.
      DiagramRect r{0, 0, static_cast<int16_t>(std::min<uintptr_t>(w, 32767)), static_cast<int16_t>(std::min<intptr_t>(l, 32767))};
      DIAGRAM_SETPRESENTATIONRANGE(d, r);
      Rescale(window, d);
      return 0;
    }
    case Msg::Paint: {
      DiagramRecord* d = DiagramOf(window);
      auto* req = reinterpret_cast<const platform::PaintRequest*>(l);
      if (!d || !req) return 0;
      // The flag is cleared just when the scale could be computed; after a failure it stays set
      // and the next Paint tries again.
      if (DIAGRAM_GETSCALEFLAG(d) && DIAGRAM_COMPUTATETHESCALE(d)) DIAGRAM_SETSCALEFLAG(d, 0);
      GraphDrawDiagram(req->target, d);
      DIAGRAM_PUTDIAGRAMFLAGS(d);
      return 0;
    }
    case Msg::Destroy: {
      DiagramRecord* d = DiagramOf(window);
      // The word is cleared before the record goes, so a message arriving during the teardown
      // finds no record instead of a freed one. The record's contents are released by
      // DIAGRAM_DESTROY before delete frees the record itself.
      platform::SetWindowWord(window, kDiagramWord, 0);
      if (d) DIAGRAM_DESTROY(d);
      delete d;
      return 0;
    }
    default:
      if (msg == kTakeMeasuredValueSet) {
        // The set's address travels in l. The sender gets 1 whether the set was attached or
        // refused with a box.
        TakeSet(window, reinterpret_cast<const MEASUREDVALUESET*>(l));
        return 1;
      }
      if (msg == kActivateDiagram) {
        platform::MdiActivate(g_view.windows.mdiClient, window);
        return 0;
      }
      return platform::DefaultWindowProc(window, msg, w, l);
  }
}

// The dialogs that ask for a diagram file's path (a name alone is taken in `initial`'s directory).
platform::DialogDescription PathBoxDescription(const std::string& name, const std::string& caption) {
  platform::DialogDescription d;
  d.name = name;
  d.caption = caption;
  d.cx = 200;
  d.cy = 56;
  // AskPath relies on these ids: 100 is the edit field, 1 confirms and 2 cancels.
  d.items = {{platform::ItemClass::Static, -1, "Datei&name:", 6, 8, 44, 10},
             {platform::ItemClass::Edit, 100, "", 52, 6, 142, 12},
             {platform::ItemClass::DefButton, 1, "OK", 52, 30, 50, 14},
             {platform::ItemClass::Button, 2, "Abbrechen", 110, 30, 50, 14}};
  return d;
}

// Directory offered by the path dialogs: first the one of the last diagram saved or opened, then
// the one remembered as a property of the MDI client, and at last the current directory.
std::string DefaultDirectory() {
  if (!g_view.lastDiagramDirectory.empty()) return g_view.lastDiagramDirectory;
  if (auto* dir = reinterpret_cast<std::string*>(platform::GetProp(g_view.windows.mdiClient, kRememberedDirectoryProp)))
    return *dir;
  return platform::CurrentDirectory();
}

// The path typed into a path dialog, made absolute against `initial`'s directory; empty when the
// dialog was cancelled.
std::string AskPath(const std::string& name, const std::string& caption, const std::string& initial) {
  std::string typed;
  platform::ModalDialog box(PathBoxDescription(name, caption), [&](platform::ModalDialog& dlg, platform::DialogEvent ev, int id) {
    if (ev == platform::DialogEvent::Init) {
      dlg.setItemText(100, initial);
      dlg.setFocus(100);
      return true;
    }
    if (ev == platform::DialogEvent::Command && (id == 1 || id == 2)) {
      // The text is read before end closes the dialog. Cancelling also fills typed, so the result
      // of run decides below, not the text.
      typed = dlg.itemText(100);
      dlg.end(id == 1 ? 1 : 0);
      return true;
    }
    return false;
  }, g_view.windows.frame);
  if (box.run() != 1 || typed.empty()) return {};
  // With an initial path of /a/DIAGRAMM.DIA, typing NEU gives /a/NEU, while /b/NEU is taken as it
  // stands. The extension is left to the caller.
  if (typed[0] != '/') typed = platform::JoinPath(platform::DirectoryOf(initial), typed);
  return platform::AbsolutePath(typed);
}

// Asks for a path, stores it in the record and has SAVEDIAGRAM write the file. The library gets
// the record, not a path, so the name and directory must be in place before the call.
void SaveDiagram(WindowHandle window) {
  DiagramRecord* d = DiagramOf(window);
  if (!d) return;
  std::string initial = d->fileName[0] ? platform::JoinPath(d->directory[0] ? d->directory : DefaultDirectory(), d->fileName)
                                       : platform::JoinPath(DefaultDirectory(), "DIAGRAMM.DIA");
  std::string path = AskPath("SAVEDIAGRAM", "Diagramm speichern", initial);
  if (path.empty()) return;
  std::string dir = platform::DirectoryOf(path);
  // Drops the trailing separator, but keeps a root directory of one character.
  if (dir.size() > 1) dir.pop_back();
  // Typing schritt gives SCHRITT.DIA, 11 characters, which fits the 13 bytes with its NUL;
  // ZULANGERNAME.DIA has 16 and is refused. Just the file name is put in upper case, the directory
  // keeps its spelling.
  std::string name = platform::UpperCase(platform::FileNameOf(path));
  if (platform::ExtensionOf(name).empty()) name += ".DIA";
  // The record holds the name in 13 bytes and the directory in 256: a longer one is refused.
  if (name.empty() || name.size() >= sizeof d->fileName || dir.size() >= sizeof d->directory) {
    Box("Der Name der Diagrammdatei ist zu lang: " + path);
    return;
  }
  std::snprintf(d->fileName, sizeof d->fileName, "%s", name.c_str());
  std::snprintf(d->directory, sizeof d->directory, "%s", dir.c_str());
  BlmHost host{};
  host.size = sizeof host;
  host.message_box = HostBox;
  // If the count is unchanged after a failure, the library has shown nothing and the box below is
  // needed; if it has grown, a second box would repeat the message.
  const int boxes = g_view.libraryBoxes;
  if (SAVEDIAGRAM(&host, d)) {
    g_view.lastDiagramDirectory = dir;
    platform::SetWindowText(window, std::string("Diagramm ") + name);
  } else if (g_view.libraryBoxes == boxes) {
    // A file it cannot create SAVEDIAGRAM leaves to its host without a word.
    Box("Die Diagrammdatei kann nicht angelegt werden: " + platform::JoinPath(dir, name));
  }
}

// Flips one display flag of the diagram. Grid and legend need a repaint alone, while the origin
// flag goes through Rescale because the scaling has to be computed again.
void ToggleFlag(WindowHandle window, Msg, int command) {
  DiagramRecord* d = DiagramOf(window);
  if (!d) return;
  switch (command) {
    case CMD_VIEW_GRID: DIAGRAM_SETGRIDFLAG(d, DIAGRAM_GETGRIDFLAG(d) ? 0 : 1); DIAGRAM_UPDATEWND(window, d); break;
    case CMD_VIEW_LEGEND: DIAGRAM_SETLEGENDFLAG(d, DIAGRAM_GETLEGENDFLAG(d) ? 0 : 1); DIAGRAM_UPDATEWND(window, d); break;
    case CMD_VIEW_ORIGIN: DIAGRAM_SETORIGINFLAG(d, DIAGRAM_GETORIGINFLAG(d) ? 0 : 1); Rescale(window, d); break;
    default: break;
  }
}

// The figures the curves of a diagram allow, as one set of bits.
uint32_t PossibleFigures(const DiagramRecord* d) {
  uint32_t all = 0;
  // Each call with 0 yields further figure bits until 0 ends the walk. Results of 1, 4 and 8 would
  // give 13. The walk keeps its position between calls, so the call with 1 after the loop belongs
  // to it.
  for (uint32_t f; (f = DIAGRAM_GETPOSSIBLEFIGURES(d, 0)) != 0;) all |= f;
  DIAGRAM_GETPOSSIBLEFIGURES(d, 1);
  return all;
}

// Sets the figure whose bit is index: 3 selects bit value 8. A figure that the curves do not allow
// is ignored, even if the command arrives without the greyed menu entry.
void ChooseFigure(WindowHandle window, int index) {
  DiagramRecord* d = DiagramOf(window);
  uint32_t figure = 1u << index;
  if (!d || !(PossibleFigures(d) & figure)) return;
  DIAGRAM_SETFIGUREFLAG(d, figure);
  Rescale(window, d);
}

// Brings the menu entries up to date each time the menu is opened, since the active window, its
// curves and its flags can change in between. Without an active diagram the figure and diagram
// entries are greyed and unchecked.
void InitMenu() {
  WindowHandle frame = g_view.windows.frame;
  WindowHandle diagram = ActiveDiagram();
  DiagramRecord* d = diagram ? DiagramOf(diagram) : nullptr;
  uint32_t possible = d ? PossibleFigures(d) : 0;
  for (int i = 0; i < kFigureCount; ++i) {
    // Entry i stands for bit i: a possible value of 5 enables entries 0 and 2. The check mark
    // compares the whole flag, so it shows on the one figure that is set.
    platform::EnableMenuItem(frame, CMD_VIEW_FIGURE + i, (possible >> i) & 1);
    platform::CheckMenuItem(frame, CMD_VIEW_FIGURE + i, d && DIAGRAM_GETFIGUREFLAG(d) == (1u << i));
  }
  for (int c : {CMD_VIEW_GRID, CMD_VIEW_LEGEND, CMD_VIEW_ORIGIN, CMD_VIEW_SAVE_DIAGRAM})
    platform::EnableMenuItem(frame, c, d != nullptr);
  platform::CheckMenuItem(frame, CMD_VIEW_GRID, d && DIAGRAM_GETGRIDFLAG(d));
  platform::CheckMenuItem(frame, CMD_VIEW_LEGEND, d && DIAGRAM_GETLEGENDFLAG(d));
  platform::CheckMenuItem(frame, CMD_VIEW_ORIGIN, d && DIAGRAM_GETORIGINFLAG(d));
  platform::EnableMenuItem(frame, CMD_VIEW_CLOSE_WINDOW, platform::MdiActiveChild(g_view.windows.mdiClient) != nullptr);
}

// Carries out a command from the menu or the button bar. Commands for a diagram are dropped when
// the active window is not one.
void Command(int command) {
  const ViewWindows& v = g_view.windows;
  switch (command) {
    case CMD_VIEW_OPEN_MEASURED:
    case CMD_VIEW_CLOSE_MEASURED:
    case CMD_VIEW_SET_INFO:
      DOMEASUREDVALUEWNDCOMMAND(v.frame, v.mdiClient, v.buttonBar, command, 0);
      return;
    case CMD_VIEW_NEW_DIAGRAM: NewDiagramWindow(); return;
    case CMD_VIEW_OPEN_DIAGRAM: {
      std::string path = AskPath("OPENDIAGRAM", "Diagramm öffnen", platform::JoinPath(DefaultDirectory(), "*.DIA"));
      if (!path.empty()) OpenDiagramFile(path);
      return;
    }
    case CMD_VIEW_SAVE_DIAGRAM:
      if (WindowHandle w = ActiveDiagram()) SaveDiagram(w);
      return;
    case CMD_VIEW_GRID:
    case CMD_VIEW_LEGEND:
    case CMD_VIEW_ORIGIN:
      if (WindowHandle w = ActiveDiagram()) ToggleFlag(w, Msg::Command, command);
      return;
    case CMD_VIEW_CLOSE_WINDOW: {
      WindowHandle w = platform::MdiActiveChild(v.mdiClient);
      // Measured-value windows are closed through their own library; another child is destroyed
      // directly, and DiagramProc then frees its record.
      if (w && platform::GetWindowWord(w, kWindowKindWord) == kMeasuredValueWindowMark) CLOSEMEASUREDVALUEWND(v.mdiClient);
      else if (w) platform::DestroyWindow(w);
      return;
    }
    case CMD_VIEW_NEXT_WINDOW: platform::MdiActivateNext(v.mdiClient); return;
    // v refers to g_view.windows, which FrameProc empties when the frame is destroyed, so the
    // handles in v must not be used after this call.
    case CMD_VIEW_EXIT: platform::DestroyWindow(v.frame); return;
    default:
      // The figure commands are a run of 16 consecutive ids; their distance from the first is the
      // bit number ChooseFigure takes.
      if (command >= CMD_VIEW_FIGURE && command < CMD_VIEW_FIGURE + kFigureCount)
        if (WindowHandle w = ActiveDiagram()) ChooseFigure(w, command - CMD_VIEW_FIGURE);
      return;
  }
}

// Puts the button bar across the top and gives the MDI client the rest. The handles are checked
// because the frame can be sized before StartView has made its children; a frame lower than the
// bar leaves the client a height of 0.
void Layout(int width, int height) {
  const ViewWindows& v = g_view.windows;
  if (v.buttonBar) platform::MoveWindow(v.buttonBar, 0, 0, width, kButtonBarHeight, true);
  if (v.mdiClient) platform::MoveWindow(v.mdiClient, 0, kButtonBarHeight, width, std::max(0, height - kButtonBarHeight), true);
}

long FrameProc(WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  switch (msg) {
    case Msg::Size: Layout(static_cast<int>(w), static_cast<int>(l)); return 0;
    case Msg::Command: Command(static_cast<int>(w)); return 0;
    case Msg::InitMenu: InitMenu(); return 0;
    case Msg::Destroy:
      // Empties the handles so that StartView can build a new frame later in the same process. The
      // quit message then ends the loop in ViewMain with status 0.
      g_view.windows = ViewWindows{};
      platform::PostQuitMessage(0);
      return 0;
    default: return platform::DefaultWindowProc(window, msg, w, l);
  }
}

std::vector<platform::MenuPopupDesc> Menus() {
  platform::MenuPopupDesc file{"&Datei", {}};
  file.items = {{CMD_VIEW_OPEN_MEASURED, "&Meßwertdatei öffnen..."},
                {CMD_VIEW_CLOSE_MEASURED, "Meßwertdatei &schließen"},
                {CMD_VIEW_SET_INFO, "&Information..."},
                {0, ""},
                {CMD_VIEW_NEW_DIAGRAM, "&Neues Diagrammfenster"},
                {CMD_VIEW_OPEN_DIAGRAM, "Diagramm ö&ffnen..."},
                {CMD_VIEW_SAVE_DIAGRAM, "Diagramm &speichern..."},
                {0, ""},
                {CMD_VIEW_CLOSE_WINDOW, "Fenster schl&ießen"},
                {CMD_VIEW_EXIT, "&Beenden"}};
  platform::MenuPopupDesc diagram{"Dia&gramm", {}};
  diagram.items = {{CMD_VIEW_GRID, "&Gitter"}, {CMD_VIEW_LEGEND, "&Legende"}, {CMD_VIEW_ORIGIN, "&Ursprung"}, {0, ""}};
  // The figure entries follow the bit order, which InitMenu and ChooseFigure rely on. The names
  // come as Windows-1252 text and are decoded for the menu.
  for (int i = 0; i < kFigureCount; ++i)
    diagram.items.push_back({CMD_VIEW_FIGURE + i, platform::DecodeCp1252(GraphFigureName(1u << i))});
  platform::MenuPopupDesc windows{"&Fenster", {{CMD_VIEW_NEXT_WINDOW, "&Nächstes Fenster"}}};
  return {file, diagram, windows};
}

// Registers the two window classes unless that was done before, so a second StartView in the same
// process succeeds. The measured-value library must start up as well, or the viewer is not built.
bool RegisterClasses() {
  if (!platform::IsWindowClassRegistered(kFrameClass)) {
    platform::WindowClass frame;
    frame.name = kFrameClass;
    frame.proc = FrameProc;
    frame.background = 0x808080;
    if (!platform::RegisterWindowClass(frame)) return false;
  }
  if (!platform::IsWindowClassRegistered(kDiagramClass)) {
    platform::WindowClass diagram;
    diagram.name = kDiagramClass;
    diagram.proc = DiagramProc;
    if (!platform::RegisterWindowClass(diagram)) return false;
  }
  return MEASURED_LIBMAIN() == 1;
}

// Gives the measured-value library its buttons, bitmaps, information dialog and help through
// hooks. StartView calls this before it opens a file or creates a window that could need them.
void InstallOutsideLibraries() {
  MeasuredHooks hooks;
  hooks.setButtonState = ButtonSetState;
  hooks.loadBitmap = BitmapLoad;
  hooks.showInfo = InfoShowSet;
  hooks.showHelp = [](WindowHandle owner, int command, uint32_t context) { HelpShow(owner, command, context); };
  SetMeasuredHooks(hooks);
}

}  // namespace

const ViewWindows& Windows() { return g_view.windows; }

// Gives null for a null window, for one of another kind and for a diagram window without a record.
// The kind is checked first because word 1 of another window need not hold a DiagramRecord.
DiagramRecord* DiagramOf(WindowHandle window) {
  return IsDiagramWindow(window) ? reinterpret_cast<DiagramRecord*>(platform::GetWindowWord(window, kDiagramWord)) : nullptr;
}

WindowHandle NewDiagramWindow() {
  // The number goes into the title and staggers the window: the first is placed at 20,20, the
  // seventh at 140,140, and the eighth starts over at 0,0. It is not lowered when a window closes.
  ++g_view.diagramsMade;
  return platform::CreateMdiChild(g_view.windows.mdiClient, kDiagramClass, "Diagramm " + std::to_string(g_view.diagramsMade),
                                  0, 20 * (g_view.diagramsMade % 8), 20 * (g_view.diagramsMade % 8), 520, 380);
}

WindowHandle OpenDiagramFile(const std::string& path) {
  chartfile::DiagramFile file;
  // The file is read before a window is made, so a refused file leaves no empty diagram window
  // behind.
  if (int err = chartfile::ReadDiagramFile(path, file)) {
    Box(err == platform::SYSERR_INVALID_DATA ? "Keine Diagrammdatei: " + path
                                             : platform::SystemErrorDescription(err) + ": " + path);
    return nullptr;
  }
  WindowHandle window = NewDiagramWindow();
  DiagramRecord* d = DiagramOf(window);
  if (!d) return nullptr;
  // The stored fields as saved; the curves are attached again, each with its attributes.
  DiagramRecord saved = file.record;
  for (chartfile::ReadCurve& c : file.curves) {
    // Pointers stored in a file mean nothing in this process: the header is pointed at the values
    // just read, which stay alive in file until the function returns, and the link to a next set
    // is cleared.
    c.set.header.hMemValueAnchor = c.set.raw.data();
    c.set.header.hMemNext = nullptr;
    // A curve that cannot be attached is skipped together with its attributes; otherwise they
    // would overwrite those of the curve attached before it.
    if (DIAGRAM_KNOTWITHCURVE(d, &c.set.header) != KNOT_ATTACHED) continue;
    // The curve just attached is taken to be the last in the list.
    CurveRecord* last = d->firstCurve;
    while (last && last->next) last = last->next;
    if (last) std::memcpy(last->attributes, c.attributes, sizeof last->attributes);
  }
  std::memcpy(d->title, saved.title, sizeof d->title);
  d->group1 = saved.group1;
  d->group2 = saved.group2;
  std::memcpy(d->hostData, saved.hostData, sizeof d->hostData);
  // Restored after the curves, so that the saved figure, grid and legend settings replace what
  // attaching them left in the flags.
  d->flags = saved.flags;
  std::string full = platform::AbsolutePath(path);
  std::string dir = platform::DirectoryOf(full);
  if (dir.size() > 1) dir.pop_back();
  std::string name = platform::FileNameOf(full);
  // A name or directory too long for the record is not cut short: the fields are left alone, and
  // the diagram is shown all the same.
  if (name.size() < sizeof d->fileName && dir.size() < sizeof d->directory) {
    std::snprintf(d->fileName, sizeof d->fileName, "%s", name.c_str());
    std::snprintf(d->directory, sizeof d->directory, "%s", dir.c_str());
  }
  g_view.lastDiagramDirectory = dir;
  platform::SetWindowText(window, "Diagramm " + name);
  int w, h;
  platform::GetClientSize(window, w, h);
  DIAGRAM_SETPRESENTATIONRANGE(d, DiagramRect{0, 0, static_cast<int16_t>(w), static_cast<int16_t>(h)});
  // Comes last, when curves, flags and drawing range are all in place for the new scale.
  Rescale(window, d);
  return window;
}

// Builds the frame and its children and opens file if one is given. While a frame exists, a
// further call returns its handles and ignores file. On failure the returned frame is null.
ViewWindows StartView(const std::string& file) {
  if (g_view.windows.frame) return g_view.windows;
  if (!RegisterClasses()) return {};
  InstallOutsideLibraries();
  WindowHandle frame = platform::CreateWindow(kFrameClass, kCaption, platform::STYLE_OVERLAPPED_FRAME | platform::STYLE_VISIBLE,
                                              platform::USE_DEFAULT, 0, 1000, 720, nullptr, 0);
  if (!frame) return {};
  // Stored before the children are made and a file is opened, because message boxes and dialogs
  // take their owner from here.
  g_view.windows.frame = frame;
  platform::SetWindowMenu(frame, Menus());
  int w, h;
  platform::GetClientSize(frame, w, h);
  g_view.windows.buttonBar = ButtonCreateBar(frame, 0, 0, w,
                                             {{CMD_VIEW_OPEN_MEASURED, "Öffnen"},
                                              {CMD_VIEW_NEW_DIAGRAM, "Diagramm"},
                                              {CMD_VIEW_SAVE_DIAGRAM, "Speichern"},
                                              {CMD_VIEW_SET_INFO, "Information"}});
  // Information and closing a measured-value file start disabled, as no such window is open yet.
  ButtonSetState(g_view.windows.buttonBar, CMD_VIEW_SET_INFO, kButtonStateDisabled);
  g_view.windows.mdiClient = platform::CreateMdiClient(frame, 0, kButtonBarHeight, w, std::max(0, h - kButtonBarHeight));
  platform::EnableMenuItem(frame, CMD_VIEW_CLOSE_MEASURED, false);
  if (!file.empty()) {
    // The extension is compared in upper case, so plot.dia is opened as a diagram too. Another
    // extension, or none, goes to the measured-value reader.
    std::string ext = platform::UpperCase(platform::ExtensionOf(file));
    if (ext == ".DIA") OpenDiagramFile(file);
    else MeasuredOpenFile(g_view.windows.mdiClient, g_view.windows.buttonBar, file);
  }
  return g_view.windows;
}

int ViewMain(int argc, char** argv) {
  std::string file;
  // Arguments are judged from left to right before the GUI is started, so the usage needs no
  // display. Help ends with status 0; an unknown option or a second file, as in A.DAT B.DAT, ends
  // with 2.
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("usage: tessel-view [FILE.DAT | FILE.DIA]\n");
      return 0;
    }
    if (!a.empty() && a[0] == '-') {
      std::fprintf(stderr, "usage: tessel-view [FILE.DAT | FILE.DIA]\n");
      return 2;
    }
    if (!file.empty()) {
      std::fprintf(stderr, "usage: tessel-view [FILE.DAT | FILE.DIA]\n");
      return 2;
    }
    file = a;
  }
  platform::EnsureGuiApplication(argc, argv);
  platform::QtResponder responder;
  // The responder lives on this stack frame, so it is set before the first window can show a box
  // and taken out again once the loop has ended.
  platform::SetResponder(&responder);
  if (!StartView(file).frame) return 1;
  int code = platform::RunMessageLoop();
  platform::SetResponder(nullptr);
  return code;
}

}  // namespace view
