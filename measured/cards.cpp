#include "measured/cards.h"

#include <cstdio>
#include <cstring>
#include <new>

#include "valfile/format.h"
#include "valfile/valreader.h"

namespace measured {

Rect CardRect(uint32_t k) {
  int top = 5 + kCardPitch * static_cast<int>(k);
  return {kCardLeft, top, kCardLeft + kCardWidth, top + kCardHeight};
}

namespace {
std::string Field(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }
}  // namespace

std::string CardLabel(const MEASUREDVALUESET& set) {
  char out[64];
  std::snprintf(out, sizeof out, " %-32.32s", Field(set.strLabel, sizeof set.strLabel).c_str());
  return out;
}

std::string CardDate(const MEASUREDVALUESET& set) {
  const CREATEDATE& d = set.CreateDate;
  char out[48];
  // The year is stored as years since 1900; the card has room for two digits, so a year from
  // 2000 on shows as "26", not "126" (and a year some writer stored in full the same way).
  std::snprintf(out, sizeof out, "%2.2u.%2.2u.%2.2u   %2.2u:%2.2u", unsigned{d.day}, unsigned{d.month},
                unsigned{d.year} % 100u, unsigned{d.hour}, unsigned{d.minute});
  return out;
}

ScrollNeed EvaluateScrollBars(const std::vector<Rect>& cards, int width, int height, int offsetX, int offsetY) {
  ScrollNeed need;
  bool horz = false, vert = false;
  int reachX = 0, reachY = 0;  // how far the cards reach beyond the client area when unscrolled
  for (const Rect& c : cards) {
    // The corners of the card (right and bottom are the last pixels inside it).
    const int xs[2] = {c.left, c.right - 1}, ys[2] = {c.top, c.bottom - 1};
    for (int x : xs)
      for (int y : ys) {
        if (x < 0 || x >= width) horz = true;
        if (y < 0 || y >= height) vert = true;
      }
    reachX = std::max(reachX, c.right + offsetX - width);
    reachY = std::max(reachY, c.bottom + offsetY - height);
  }
  auto positions = [](int reach) {
    int p = (reach + kPixelsPerScrollPosition - 1) / kPixelsPerScrollPosition;
    return std::max(kScrollPositions, p);
  };
  need.horzMax = positions(reachX);
  need.vertMax = positions(reachY);
  need.state = (vert ? BARS_VERT : 0) | (horz ? BARS_HORZ : 0);
  return need;
}

std::string MeasuredText(int number) {
  switch (number) {
    case 100: return "Illegale Zeichen im Dateinamen !";
    case 101: return "Datei nicht gefunden !";
    case 102: return "Zu wenig Speicherplatz !";
    case 103: return "Lesen aus der Datei nicht möglich !";
    case 104: return "Meßwertdatei";
    case 105: return valfile::kIdentification;
    case 106: return "Keine Meßwertdatei !";
    case 107: return "Sie haben kein Diagrammfenster angeklickt !";
    case 108: return "Kann das Dialogfeld nicht anzeigen ! \nZu wenig Speicherplatz !";
    default: return {};
  }
}

int LoadCardSets(const std::string& bytes, std::vector<std::unique_ptr<CardSet>>& out) {
  out.clear();
  const auto* b = reinterpret_cast<const unsigned char*>(bytes.data());
  if (bytes.size() < valfile::kFirstHeaderOffset) return MSG_SHORT_READ;
  uint64_t count = valfile::GetLe(b + valfile::kSetCountOffset, 4);
  // Every set needs at least a header of pairs: a count the file cannot hold is a short read,
  // found before anything is made for it.
  if (count > (bytes.size() - valfile::kFirstHeaderOffset) / valfile::HeaderSize(true)) return MSG_SHORT_READ;
  try {
    std::vector<std::unique_ptr<CardSet>> sets;
    sets.reserve(static_cast<size_t>(count));
    size_t pos = valfile::kFirstHeaderOffset;
    for (uint64_t k = 0; k < count; ++k) {
      size_t avail = bytes.size() - pos;
      if (avail < valfile::kPairFieldsSize) return MSG_SHORT_READ;
      bool pairs = valfile::GetLe(b + pos + 254, 2) != 0;
      if (avail < valfile::HeaderSize(pairs)) return MSG_SHORT_READ;
      auto set = std::make_unique<CardSet>();
      size_t used = valfile::ReadSetHeader(b + pos, avail, set->header);
      if (!used) return MSG_NOT_MEASURED;  // a value type without an encoding
      pos += used;
      if (!sets.empty()) sets.back()->header.hMemNext = &set->header;
      sets.push_back(std::move(set));
    }
    // The values: the whole section is checked against the file before it is read.
    std::vector<valfile::ReadSet> read(sets.size());
    std::vector<valfile::ReadSet*> order;
    for (size_t i = 0; i < sets.size(); ++i) {
      read[i].header = sets[i]->header;
      order.push_back(&read[i]);
    }
    uint64_t trailing = 0;
    if (!valfile::ReadRotatedValues(bytes, pos, order, trailing)) return MSG_SHORT_READ;
    for (size_t i = 0; i < sets.size(); ++i) {
      sets[i]->values = std::move(read[i].raw);
      sets[i]->header.hMemValueAnchor = sets[i]->values.data();
    }
    out = std::move(sets);
  } catch (const std::bad_alloc&) {
    out.clear();
    return MSG_NO_MEMORY;
  }
  return 0;
}

}  // namespace measured
