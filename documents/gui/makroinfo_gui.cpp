/*
 * Sizes the preview window to the macro object in MakroMan().preview and paints it; messages other
 * than Paint go to the default procedure.
 */
#include "documents/gui/makroinfo_gui.h"

#include "documents/makroinfo.h"
#include "documents/makroman.h"
#include "platform/drawcontext.h"

long ShowMakroWndProc(platform::WindowHandle window, platform::Msg msg, uintptr_t w, intptr_t l) {
  if (msg != platform::Msg::Paint) return platform::DefaultWindowProc(window, msg, w, l);
  const MakroStruct* makro = MakroMan().preview;
  auto* request = reinterpret_cast<const platform::PaintRequest*>(l);
  if (!makro || !request || !request->target) return 0;
  const Rect16& r = makro->info.place;
  const int left = r.left - MAKRO_PREVIEW_MARGIN, top = r.top - MAKRO_PREVIEW_MARGIN;
  const int width = r.right - r.left + 2 * MAKRO_PREVIEW_MARGIN;
  const int height = r.bottom - r.top + 2 * MAKRO_PREVIEW_MARGIN;
  int cw = 0, ch = 0;
  platform::GetClientSize(window, cw, ch);
  if (cw != width || ch != height) {
    // The window takes the object's size where it stands; the resize paints it again.
    int x, y, ow, oh;
    platform::GetWindowRect(window, x, y, ow, oh);
    // The outer size is the wanted client size plus what the frame takes, ow - cw and oh - ch.
    platform::MoveWindow(window, x, y, width + ow - cw, height + oh - ch, true);
    return 0;
  }
  platform::DrawContext dc(request->target);
  // DRAWMAKRO draws in the object's own coordinates, so the origin is put at the margin's corner.
  dc.setOrigin(left, top);
  DRAWMAKRO(dc, *makro);
  return 0;
}
