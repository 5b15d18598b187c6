#include <QImage>
#include <QPainter>

#include "editor/buttonmod.h"
#include "editor/gui/editorwindows.h"

using platform::Msg;

namespace {
// Short labels of the nine buttons, drawn until the buttons get their pictures.
const char* kPlainLabels[BUTTON_SLOTS] = {"Obj", "Geb", "Lin", "Txt", "Del", "Inf", "Dup", "Par", "Wrt"};

bool IsModeSlot(int slot) { return slot >= 0 && slot <= 2; }

void DrawPlainButton(QImage& img, int slot, bool down, bool disabled) {
  QPainter p(&img);
  p.fillRect(img.rect(), down ? QColor(0x80, 0x80, 0x80) : QColor(0xC0, 0xC0, 0xC0));
  p.setPen(Qt::black);
  p.drawRect(0, 0, img.width() - 1, img.height() - 1);
  p.setPen(disabled ? QColor(0x80, 0x80, 0x80) : (down ? Qt::white : Qt::black));
  p.drawText(img.rect(), Qt::AlignCenter, slot >= 0 ? kPlainLabels[slot] : "?");
}
}  // namespace

void INITHMEMDC() {}

long ButtonWndProc(platform::WindowHandle window, Msg msg, uintptr_t w, intptr_t l) {
  switch (msg) {
    case Msg::DrawItem: {
      auto* req = reinterpret_cast<platform::DrawItemRequest*>(l);
      int slot = -1;
      for (int i = 0; i < BUTTON_SLOTS; ++i)
        if (kButtonCommand[i] == static_cast<int>(w)) slot = i;
      bool down = IsModeSlot(slot) ? ButtonMod().mode == slot : req->focused;
      if (req->focusChanged && req->focused && IsModeSlot(slot)) {
        ButtonMod().mode = static_cast<ToolMode>(slot);
        for (int i = 0; i < 3; ++i)
          if (ButtonMod().buttonWindows[i]) platform::InvalidateRect(ButtonMod().buttonWindows[i], nullptr, false);
        down = true;
      }
      DrawPlainButton(*req->target, slot, down, req->disabled);
      return 1;
    }
    case Msg::Destroy:
      platform::PostQuitMessage(0);
      return 0;
    default:
      return platform::DefaultWindowProc(window, msg, w, l);
  }
}
