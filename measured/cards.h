// What the measured-value window computes without a window: the cards' geometry and texts, the
// scroll bars the cards need, and the sets of a measured-value file read for the cards.
//
//   CardRect / kCard...         where card k sits and where its picture, label and date go
//   CardLabel, CardDate         the two texts of a card (the file's bytes, Windows-1252)
//   EvaluateScrollBars          which bars the cards need and how far each must reach
//   LoadCardSets                a file's bytes read into sets the way the window reads them,
//                               every count and size checked against the file first
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "valfile/valfile.h"

namespace measured {

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
};

constexpr int kCardLeft = 5;
constexpr int kCardWidth = 400;
constexpr int kCardHeight = 40;
constexpr int kCardPitch = 41;
constexpr int kCardInset = 5;  // the selection region lies this far inside the card's client area
constexpr Rect kCardPicture{7, 7, 7 + 28, 7 + 24};
constexpr int kLabelX = 34, kLabelY = 14;
constexpr int kDateX = 285, kDateY = 14;
constexpr int kPixelsPerScrollPosition = 5;
constexpr int kScrollLine = 1, kScrollPage = 10;
constexpr int kScrollPositions = 100;

// Card k (from 0) in the window's unscrolled client coordinates.
Rect CardRect(uint32_t k);
// " %-32.32s" of the label (up to its NUL).
std::string CardLabel(const MEASUREDVALUESET& set);
// "%2.2u.%2.2u.%2.2u   %2.2u:%2.2u" of day, month, the year's last two digits, hour, minute.
std::string CardDate(const MEASUREDVALUESET& set);

// Scroll-bar state: 0 none, 1 vertical only, 2 horizontal only, 3 both.
enum : int { BARS_NONE = 0, BARS_VERT = 1, BARS_HORZ = 2, BARS_BOTH = 3 };
struct ScrollNeed {
  int state = BARS_NONE;
  // The highest position of each bar: 100, or more where the cards reach further than 100
  // positions of 5 pixels, so that every card can be scrolled into view.
  int horzMax = kScrollPositions, vertMax = kScrollPositions;
};
// The cards as they lie now (client coordinates, scrolled by offsetX/offsetY) against a client
// area of width x height: a bar is needed in a direction in which a corner of a card lies outside.
ScrollNeed EvaluateScrollBars(const std::vector<Rect>& cards, int width, int height, int offsetX, int offsetY);

// One set as a card holds it: its header (hMemValueAnchor points at `values`, hMemNext at the
// next card's header) and its components exactly as the file holds them.
struct CardSet {
  MEASUREDVALUESET header{};
  std::string values;
};

// The window's messages for a file that cannot be loaded.
enum : int {
  MSG_BAD_NAME = 100,        // "Illegale Zeichen im Dateinamen !"
  MSG_NOT_FOUND = 101,       // "Datei nicht gefunden !"
  MSG_NO_MEMORY = 102,       // "Zu wenig Speicherplatz !"
  MSG_SHORT_READ = 103,      // "Lesen aus der Datei nicht möglich !"
  MSG_TITLE = 104,           // "Meßwertdatei"
  MSG_NOT_MEASURED = 106,    // "Keine Meßwertdatei !"
  MSG_NO_DIAGRAM = 107,      // "Sie haben kein Diagrammfenster angeklickt !"
  MSG_NO_DIALOG = 108,       // "Kann das Dialogfeld nicht anzeigen ! \nZu wenig Speicherplatz !"
};
// The library's numbered texts (UTF-8; 105 is the identification as the file holds it).
std::string MeasuredText(int number);

// Reads the sets of a measured-value file's bytes: the set count at offset 102, the set headers
// one after the other, then the interleaved values. 0 on success, otherwise the message of the
// failure: 103 when the file holds less than its counts promise (checked before anything is
// allocated for them), 106 for a set of a value type the format does not have, 102 when memory
// runs out. The identification is the open dialog's to check.
int LoadCardSets(const std::string& bytes, std::vector<std::unique_ptr<CardSet>>& out);

}  // namespace measured
