/*
 * Measures text and finds visible line starts with Qt's font and layout classes. The text is split
 * at typed line breaks, each paragraph is wrapped by its own QTextLayout, and the positions found
 * there are shifted back to the whole text.
 */
#include "platform/textlayout.h"

#include <QFont>
#include <QFontMetrics>
#include <QTextLayout>

namespace platform {

namespace {
QFont QtFont(const FontSpec& spec) {
  // "Helv" was the system's sans-serif dialog font; any sans-serif face stands in for it.
  QFont f(spec.family == "Helv" ? QStringLiteral("DejaVu Sans") : QString::fromStdString(spec.family));
  // The hint guides Qt's choice of a substitute when the family is not installed.
  f.setStyleHint(QFont::SansSerif);
  f.setPointSize(spec.pointSize);
  f.setBold(spec.bold);
  return f;
}

QString ToQ(const std::u32string& s) { return QString::fromUcs4(s.data(), static_cast<qsizetype>(s.size())); }
}  // namespace

// With ample width "ab\r\ncd" gives 0 and 4, since CR LF counts as one break but takes two
// positions.
std::vector<int> WrappedLineStarts(const std::u32string& text, int widthPixels, const FontSpec& font) {
  std::vector<int> starts{0};
  QFont qf = QtFont(font);
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t end = pos;
    while (end < text.size() && text[end] != U'\r' && text[end] != U'\n') ++end;
    std::u32string para = text.substr(pos, end - pos);
    QTextLayout layout(ToQ(para), qf);
    QTextOption opt;
    opt.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(opt);
    layout.beginLayout();
    bool first = true;
    for (;;) {
      QTextLine line = layout.createLine();
      if (!line.isValid()) break;
      // The width settles how much text this line takes, and so where the next createLine begins.
      line.setLineWidth(widthPixels);
      // A paragraph's first line is already recorded, by the initial 0 or by the push after the
      // preceding break.
      if (!first) starts.push_back(static_cast<int>(pos) + line.textStart());
      first = false;
    }
    layout.endLayout();
    if (end >= text.size()) break;
    // Skip the typed line break (CR LF, or a lone LF or CR).
    size_t next = end + 1;
    if (text[end] == U'\r' && next < text.size() && text[next] == U'\n') ++next;
    pos = next;
    starts.push_back(static_cast<int>(pos));
  }
  return starts;
}

int TextWidth(const std::u32string& text, const FontSpec& font) {
  return QFontMetrics(QtFont(font)).horizontalAdvance(ToQ(text));
}

int TextHeight(const FontSpec& font) { return QFontMetrics(QtFont(font)).height(); }

}  // namespace platform
