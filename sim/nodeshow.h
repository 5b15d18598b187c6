// Choosing the outputs to record, and the windows that show an element's input and output values
// while a simulation runs.
//
//   SelectSaveNode     command 1602: the output selection dialog of the selected block or macro
//   DlgProcSelNode     its procedure: every click toggles its output's bit at once
//   ShowNodeWert       command 2002: the node value window of the selected block or macro
//   DlgProcShowNode    its procedure: shows the values (on opening and on command 1085)
//   IsDlgShowNode      whether a window is one of the node value windows
//   ActualShowNode     refreshes every open node value window
//   GETNODEINDICATION  the signal indices of an element from the layout's signal table
//   SeekElementWert, AddElementWert, DelElementWert, FreeElementWert   the list of open windows
//   DoToStr            a value as the windows show it ("%.9g")
//   FreeTables         a document change: windows closed, selection cleared, run tables released
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog.h"
#include "platform/msgbox.h"

inline constexpr int NODEWERT_REFRESH = 1085;
inline constexpr int NODEWERT_MAX_PINS = 12;

// One open node value window.
struct ElementWerte {
  uint8_t pinCount = 0;
  uint8_t inputCount = 0;
  uint16_t id = 0;
  char name[9] = {};
  int16_t outputSignals[NODEWERT_MAX_PINS] = {};
  int16_t inputSignals[NODEWERT_MAX_PINS] = {};
  uint8_t outputCount = 0;
  void* element = nullptr;  // ModelStruct* or MakroStruct*
  uint8_t kind = 0;         // KIND_MODEL or KIND_MAKRO
  platform::WindowHandle window = nullptr;
  std::unique_ptr<platform::ModalDialog> dialog;
};

// The window side of the node value windows and the output selection. Empty hooks: the dialogs
// live on as dialog objects (tests drive them).
struct NodeShowHooks {
  std::function<platform::WindowHandle(platform::ModalDialog& dialog, platform::WindowHandle owner)> showModeless;
  std::function<void(platform::WindowHandle window)> closeModeless;
  std::function<void(platform::WindowHandle window)> focus;
};
void SetNodeShowHooks(NodeShowHooks hooks);
const NodeShowHooks& NodeShowHooksInUse();

// The open windows, in the order they were opened.
std::vector<std::unique_ptr<ElementWerte>>& ElementWerteList();

// -1 when the selected object is no block or macro; 0 otherwise.
int SelectSaveNode(platform::WindowHandle owner);
bool DlgProcSelNode(platform::ModalDialog& dialog, platform::DialogEvent event, int id);

// -1 when the selected object is no block or macro or the window could not be made (after its
// message); 0 otherwise.
int ShowNodeWert(platform::WindowHandle owner);
bool DlgProcShowNode(platform::ModalDialog& dialog, platform::DialogEvent event, int id);
bool IsDlgShowNode(platform::WindowHandle window);
void ActualShowNode();

// 1 filled; -1 after message 321 (no record of the element; the code is marked out of date) or
// the signal file's message.
int GETNODEINDICATION(ElementWerte& werte);

ElementWerte* SeekElementWert(const void* element);
ElementWerte* AddElementWert(std::unique_ptr<ElementWerte> werte);
void DelElementWert(ElementWerte* werte);
void FreeElementWert();

std::string DoToStr(double value);

void FreeTables();
