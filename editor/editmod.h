// The editor's transaction over the record states: hit testing, object and area selection, the
// preparation of a selection (pin split and object copies), the overlap test, commit, discard,
// undo and the editor's reset.
//
//   INIT_EDITMOD             start values; installs the reset as the data module's end of an edit
//   CURSORINGEBIET           hit test at a point; selects what it hits
//   SELEKTOBJEKTEINGEBIET    the objects inside a frame and their bounding rectangle
//   OBJEKTEDESELEKTIEREN     clears every select bit and the selected references
//   ERZEUGESELEKTKNOTEN      splits the selected pins into a moving and a staying pin
//   ERZEUGESELEKTOBJEKT      duplicates the selected objects
//   SCHNITTMENGE             overlap test against everything not selected and not removed
//   STATUSAKTUALISIEREN      commit (keep the added records) or discard (drop them)
//   STATUSWIDERRUFEN         swap the added and the removed records (undo; again = redo)
//   OSELEKTIEREN             press with the select-objects tool
//   GSELEKTIEREN             press with the area tool
//   ERZEUGEGEBIET            release with the area tool
//   EDITFUNKTIONRUECKSETZEN  ends the edit operation in progress
//   WIDERRUFEN               the undo command
//   OBJEKTGEBIETAENDERN      moves every selected added record
//   ISTOBJEKTSELEKTIERT, ISTGEBIETSELEKTIERT, ISTMAKROAUF, ISTUEBERSICHTEIN   the flags
//   GridOffset               offset of a coordinate from its nearest grid line (-5 ... 5)
//
// The links of a pin are in pinlinks.h, the rectangle helpers in rects.h.
//
// Every operation that frees records clears each reference the editor holds to them (selected
// references, the line being drawn): nothing is left pointing at a freed record. A flow line that
// was started and waits for its end point is cancelled by every commit, undo and reset.
#pragma once

#include <cstdint>
#include <functional>
#include <unordered_map>

#include "editor/records.h"
#include "editor/pinlinks.h"
#include "editor/rects.h"
#include "platform/drawcontext.h"
#include "resources/commands.h"
#include "resources/message_kinds.h"

// What the editor needs of the drawing window: its drawing context (origin = scroll position),
// repainting, and the mouse capture and cursor confinement of a drag. Surface coordinates.
struct EditorView {
  platform::DrawContext* (*screen)() = nullptr;
  // The context's image changed inside the rectangle: show it.
  void (*shown)(const Rect16& rect) = nullptr;
  // Marks a rectangle (null: the whole window) for repainting.
  void (*invalidate)(const Rect16* rect, bool erase) = nullptr;
  // Repaints what is marked now.
  void (*update)() = nullptr;
  void (*capture)(bool on) = nullptr;
  void (*confine)(bool on) = nullptr;
  // The stored origin (PaintMod) was changed by the editor: set the context's origin and the
  // scroll bar positions to it.
  void (*originChanged)() = nullptr;
  // Shows or hides both scroll bars (the overview has none).
  void (*scrollBars)(bool show) = nullptr;
};

// What the editor needs of other modules (menu, work-file state, simulation, messages), set with
// SetEditorHooks and kept across INIT_EDITMOD. Every hook may stay empty: the editor then assumes
// no parameter set, no simulation and shows no message.
struct EditorHooks {
std::function<void(int command, bool enable)> enableCommand;
std::function<void(uint16_t flag)> setChangeC;
std::function<uint16_t(uint16_t flag)> setTempParChange;
std::function<uint16_t()> getTempParChange;
std::function<void(uint16_t flag)> setParObjSelect;
std::function<uint16_t()> isParTabSelected;
std::function<uint16_t()> getInSim;
std::function<uint16_t()> getShowNode;
std::function<void(int command)> command;  // posts a command to the main window (2002)
std::function<void(uint16_t kind)> message;
std::function<void()> setParamSet;          // opens the parameter dialog of the selected block
  // Context help: whether help mode is on, show a topic (returns 1 when help mode took the
  // request), keep the help cursor, help on a part of the window frame.
std::function<int()> helpActive;
std::function<int(int topic)> startHelp;
std::function<int()> setHelpCursor;
std::function<int(int area)> windowHelp;
  // Sets the check mark of a menu item (1304 labels, 1305 grid, 1306 overview).
std::function<void(int command, bool check)> checkMenuItem;
  // Hands over the prepared block or macro and its pin list (block insert dialog, macro
  // insertion); the editor owns them afterwards. Null or an empty result: nothing is pending.
std::function<void(ModelStruct*& model, PinStruct*& pinFirst, PinStruct*& pinLast)> getInsertModel;
std::function<void(MakroStruct*& makro, PinStruct*& pinFirst, PinStruct*& pinLast)> getInsertMakro;
  // The information dialogs of the selected block (900) and macro; 1 when one was shown.
std::function<int()> showBlockInfo;
std::function<int()> showMakroInfo;
};

struct EditModState {
  bool objectSelected = false;
  bool areaSelected = false;
  Rect16 selRect, startRect, hitRect, lastRect, undoRect;
  bool insertPending = false;
  bool insertFailed = false;  // the prepared records could not be inserted (no identifier left)
  bool keep = false;  // insertion overlaps; set by deletion: keeps removed macros, renumbers symbols
  bool modified = false;
  bool makroOpen = false;
  bool undoEnabled = false;  // state of the undo command
  int gridOffX = 0, gridOffY = 0;
  // Dragging and the selection frame.
  int dragX = 0, dragY = 0;
  bool firstMove = false;
  int anchorX = 0, anchorY = 0;
  Rect16 lastFrame;
  bool frameShown = false;
  // Line drawing (filled by the line tool).
  bool waitFirstPoint = true;
  PinStruct* lineStartPin = nullptr;
  LineStruct* lineInCreation = nullptr;
  Rect16 rubberRect;
  Rect16 lineStartRect;  // what the first click drew (a new node, a split line, a taken pin)
  // Mouse capture and confinement as the editor set them.
  bool captured = false;
  bool confined = false;
  // While a selection is prepared: the moving pin M of each split pin and the removed pin P it
  // stands for, so the old objects can be given their old pins back.
  std::unordered_map<PinStruct*, PinStruct*> movingToOld;
  EditorView view;
};

EditModState& EditMod();

void SetEditorHooks(const EditorHooks& hooks);
const EditorHooks& EditorHooksInUse();

void INIT_EDITMOD();

int CURSORINGEBIET(int x, int y, Rect16& rect, uint8_t& kind);
int SELEKTOBJEKTEINGEBIET(Rect16& rect, int select);
void OBJEKTEDESELEKTIEREN();
int ERZEUGESELEKTKNOTEN();
int ERZEUGESELEKTOBJEKT();
int SCHNITTMENGE(int linesAndPins, const Rect16& rect);
int STATUSAKTUALISIEREN(int discard, int keep);
int STATUSWIDERRUFEN(int relink, int keep);
int OSELEKTIEREN(int x, int y, int show);
int GSELEKTIEREN(int x, int y);
int ERZEUGEGEBIET(int x, int y);
void EDITFUNKTIONRUECKSETZEN(int repaint);
void WIDERRUFEN();
void OBJEKTGEBIETAENDERN(int dx, int dy);
int ISTOBJEKTSELEKTIERT();
int ISTGEBIETSELEKTIERT();
int ISTMAKROAUF();
int ISTUEBERSICHTEIN();
int GridOffset(int v);

// The command and button switches, through the hooks.
void EnableCommand(int command, bool enable);
void ShowEditorMessage(uint16_t kind);
void RepaintSurface(const Rect16* rect, bool erase);
void UpdateSurface();
void SetCapture(bool on);
void SetConfine(bool on);
// Copies the selection image to the selection rectangle on the window.
void ShowSelectionImage();
// Gives up the pending operation after a failure: message 317, the partial work undone and
// committed away, the window repainted and the editor reset.
void RollBackPreparation();
// Ends a flow line that was started and waits for its end point (clears the line state and
// repaints where its rubber line was).
void CancelStartedLine();
