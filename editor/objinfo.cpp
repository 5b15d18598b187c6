/*
 * Fills the block information dialog: the pin counts drive the labelled list, then ID, description
 * and name go into their own items, with texts decoded from code page 1252.
 */
#include "editor/objinfo.h"

#include <cstdio>

#include "editor/datamod.h"
#include "platform/textcodec.h"

namespace {
void AddLabelled(platform::ModalDialog& dialog, const char* prefix, uint8_t pinType, int count) {
  for (int i = 1; i <= count; ++i) {
    std::string label;
    // A pin without text is skipped but numbering goes on, so the list can show 1 and 3 without 2.
    if (!GIBMODELLKNOTENTEXT(label, pinType, static_cast<uint8_t>(i)) || label.empty()) continue;
    char head[32];
    std::snprintf(head, sizeof head, "%s%2d:  ", prefix, i);
    dialog.listItems(901).push_back(head + platform::DecodeCp1252(label));
  }
}
}  // namespace

int FUELLEINFOBOX(platform::ModalDialog& dialog) {
  int inputs = 0, outputs = 0;
  GIBANZAHLMODELLKNOTEN(inputs, outputs);
  // Cleared first because AddLabelled only appends.
  dialog.listItems(901).clear();
  AddLabelled(dialog, "Eingang ", PIN_INPUT, inputs);
  AddLabelled(dialog, "Ausgang ", PIN_OUTPUT, outputs);
  std::string description, name;
  uint16_t id = GIBMODELLINFO(description, name);
  char idText[16];
  std::snprintf(idText, sizeof idText, "%5d", id);
  dialog.setItemText(902, idText);
  dialog.setItemText(903, platform::DecodeCp1252(description));
  dialog.setItemText(904, platform::DecodeCp1252(name));
  return 1;
}
