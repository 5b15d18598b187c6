#include "sim/faultdlg.h"

#include "blm.h"
#include "platform/dialog.h"
#include "platform/textcodec.h"

namespace {

std::string Shown(const char* text) { return platform::DecodeCp1252(text ? text : ""); }

// After every call of the library's procedure the field shows what the procedure left in
// field_text, and gets the focus back when it asked for that.
void ShowFieldAfterCall(platform::ModalDialog& dlg, BlmDialog& d) {
  if (!d.ask_value) return;
  dlg.setItemText(BLM_DLG_ID_FIELD, Shown(d.field_text));
  if (d.refocus_field) dlg.setFocus(BLM_DLG_ID_FIELD);
}

// Calls the library's procedure with the field's text as the library's own 8-bit text.
int Report(platform::ModalDialog& dlg, BlmDialog& d, int event, int id) {
  std::string text;
  if (d.ask_value) text = platform::EncodeCp1252(dlg.itemText(BLM_DLG_ID_FIELD));
  d.refocus_field = 0;
  int code = d.proc(&d, event, id, d.ask_value ? text.c_str() : nullptr);
  ShowFieldAfterCall(dlg, d);
  if (code != BLM_DLG_CONTINUE) dlg.end(code);
  return code;
}

}  // namespace

int RunFaultDialog(BlmDialog* dialog, platform::WindowHandle owner) {
  if (!dialog || !dialog->proc || !dialog->template_name) return -1;
  const platform::DialogDescription* resource = platform::FindDialogResource(dialog->template_name);
  if (!resource) return -1;
  platform::DialogDescription desc = *resource;
  desc.caption = Shown(dialog->caption);
  BlmDialog& d = *dialog;
  platform::ModalDialog dlg(
      std::move(desc),
      [&d](platform::ModalDialog& m, platform::DialogEvent event, int id) {
        switch (event) {
          case platform::DialogEvent::Init: {
            const int lines[] = {BLM_DLG_ID_LINE1, BLM_DLG_ID_LINE2, BLM_DLG_ID_LINE3};
            for (int i = 0; i < 3; ++i) m.setItemText(lines[i], Shown(d.line[i]));
            if (d.ask_value) {
              m.setItemText(BLM_DLG_ID_FIELD, Shown(d.field_text));
              if (d.field_limit > 0) m.setTextLimit(BLM_DLG_ID_FIELD, d.field_limit);
              m.setFocus(BLM_DLG_ID_FIELD);
            } else {
              m.setItemText(BLM_DLG_ID_VALUE, Shown(d.value_text));
            }
            return true;
          }
          case platform::DialogEvent::FocusLost:
            if (id != BLM_DLG_ID_FIELD || !d.ask_value) return false;
            Report(m, d, BLM_DLG_FIELD_LEFT, id);
            return true;
          case platform::DialogEvent::Command:
            // Escape and the window's close arrive as button 2, as the library expects.
            Report(m, d, BLM_DLG_COMMAND, id);
            return true;
          default:
            return false;
        }
      },
      owner);
  return dlg.run();
}
