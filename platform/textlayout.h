// Line breaking of multi-line edit fields: where each visible line starts, the way the field
// shows the text at its width.
#pragma once

#include <string>
#include <vector>

namespace platform {

struct FontSpec {
  std::string family = "Helv";
  int pointSize = 8;
  bool bold = false;
};

// Start index (in characters) of every visible line of `text` in a field `widthPixels` wide.
// Line breaks typed as CR LF (or LF) end a line; longer lines wrap after a blank, or inside a word
// that does not fit. The first entry is always 0.
std::vector<int> WrappedLineStarts(const std::u32string& text, int widthPixels, const FontSpec& font);

// Width and height in pixels of one line of text in a font.
int TextWidth(const std::u32string& text, const FontSpec& font);
int TextHeight(const FontSpec& font);

}  // namespace platform
