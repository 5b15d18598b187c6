/*
 * Runs the text, block-information and identifier-search dialogs. Each Show function pairs a
 * dialog description with its procedure and returns what run() gives, 1 after OK and 0 after
 * Cancel. The text and search procedures read their edit field, end the dialog and only then pass
 * the result on through g_hooks. If a hook is not set, the dialog closes in the same way and the
 * input is dropped.
 */
#include "app/smalldlgs.h"

#include <charconv>

#include "editor/objinfo.h"
#include "platform/textcodec.h"
#include "platform/textlayout.h"
#include "resources/dialogs.h"

using platform::DialogEvent;
using platform::ModalDialog;

namespace {
SmallDialogHooks g_hooks;
}  // namespace

void SetSmallDialogHooks(const SmallDialogHooks& hooks) { g_hooks = hooks; }
const SmallDialogHooks& SmallDialogHooksInUse() { return g_hooks; }

namespace {
constexpr int kTextEdit = 801;
constexpr int kTextLimit = 293;
constexpr int kIdEdit = 951;

// Typed line breaks become CR LF, as the drawing stores them.
std::string WithCrLf(const std::string& utf8) {
  std::string out;
  for (size_t i = 0; i < utf8.size(); ++i) {
    char c = utf8[i];
    if (c == '\r') {
      out += "\r\n";
      // The LF of an existing CR LF pair is skipped; otherwise the pair would become two line
      // breaks.
      if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
    } else if (c == '\n') {
      out += "\r\n";
    } else {
      out += c;
    }
  }
  return out;
}

// Keeping one character per byte means that line starts counted in characters are also offsets
// into the stored text.
std::u32string Characters(const std::string& bytes) {
  std::u32string out;
  for (unsigned char b : bytes) out += static_cast<char32_t>(b);  // one character per stored byte
  return out;
}

// The edit's width in pixels, inside its frame.
int TextEditWidth(const ModalDialog& dialog) {
  const platform::DialogItem* it = dialog.description().item(kTextEdit);
  return platform::DialogUnitsToPixelsX(it ? it->cx : 240) - 8;
}
}  // namespace

std::vector<int> LineLengthsFromStarts(const std::vector<int>& starts) {
  // Starts {0, 12, 20} give {0, 12, 8}. The length of the last line is not in the array, a single
  // line gives {0}, and no starts give an empty array.
  std::vector<int> lengths(starts.size(), 0);
  for (size_t i = 1; i < starts.size(); ++i) lengths[i] = starts[i] - starts[i - 1];
  return lengths;
}

bool DIALOGTEXT(ModalDialog& dialog, DialogEvent event, int id) {
  if (event == DialogEvent::Init) {
    dialog.setTextLimit(kTextEdit, kTextLimit);
    dialog.setFocus(kTextEdit);
    return true;
  }
  if (event != DialogEvent::Command) return false;
  if (id == platform::BUTTON_OK) {
    std::string text = platform::EncodeCp1252(WithCrLf(dialog.itemText(kTextEdit)));
    // Line breaks double in size: 290 characters that include 15 bare line feeds become 305 bytes
    // and are cut to 300. The cut comes before wrapping, so the line starts and the length
    // describe the same text.
    if (text.size() > 300) text.resize(300);
    platform::FontSpec font{dialog.description().font, dialog.description().fontSize, false};
    std::vector<int> starts = platform::WrappedLineStarts(Characters(text), TextEditWidth(dialog), font);
    std::vector<int> lengths = LineLengthsFromStarts(starts);
    // The end code is fixed before the hook runs, so the hook's return value has no influence on
    // it.
    dialog.end(1);
    if (g_hooks.createTextEntry) g_hooks.createTextEntry(text, static_cast<int>(text.size()), lengths, static_cast<int>(starts.size()));
    return true;
  }
  if (id == platform::BUTTON_CANCEL) {
    dialog.end(0);
    return true;
  }
  return false;
}

bool DIALOGINFO(ModalDialog& dialog, DialogEvent event, int id) {
  if (event == DialogEvent::Init) {
    FUELLEINFOBOX(dialog);
    return true;
  }
  if (event != DialogEvent::Command) return false;
  // Other commands are claimed as handled too, whereas the text and search dialogs return false
  // for them.
  if (id == platform::BUTTON_OK) dialog.end(1);
  else if (id == platform::BUTTON_CANCEL) dialog.end(0);
  return true;
}

bool DIALOGSUCHEID(ModalDialog& dialog, DialogEvent event, int id) {
  if (event == DialogEvent::Init) {
    dialog.setFocus(kIdEdit);
    return true;
  }
  if (event != DialogEvent::Command) return false;
  if (id == platform::BUTTON_OK) {
    std::string t = dialog.itemText(kIdEdit);
    size_t a = t.find_first_not_of(' '), b = t.find_last_not_of(' ');
    unsigned long value = 0;
    if (a != std::string::npos) {
      // The whole trimmed text must be digits: " 42 " gives 42, while "12a", a leading sign or an
      // overflowing number gives 0, the same as a typed 0.
      auto [end, ec] = std::from_chars(t.data() + a, t.data() + b + 1, value);
      if (ec != std::errc() || end != t.data() + b + 1) value = 0;
    }
    if (value == 0) {
      dialog.setFocus(kIdEdit);  // stays open
      return true;
    }
    // 65537 is handed on as 0; a bare cast to 16 bits would turn it into 1 and search for a
    // different object.
    dialog.end(1);
    // Identifiers are 16-bit: a larger number names no object.
    if (g_hooks.searchObjectById) g_hooks.searchObjectById(value > 0xFFFF ? 0 : static_cast<uint16_t>(value));
    return true;
  }
  if (id == platform::BUTTON_CANCEL) {
    dialog.end(0);
    return true;
  }
  return false;
}

int ShowTextDialog(platform::WindowHandle owner) {
  ModalDialog d(resources::TextDialog(), DIALOGTEXT, owner);
  return d.run();
}

int ShowBlockInfoDialog(platform::WindowHandle owner) {
  ModalDialog d(resources::BlockInfoDialog(), DIALOGINFO, owner);
  return d.run();
}

int ShowSearchIdDialog(platform::WindowHandle owner) {
  ModalDialog d(resources::SearchIdDialog(), DIALOGSUCHEID, owner);
  return d.run();
}
