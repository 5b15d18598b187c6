// Drawings written byte by byte for the macro view tests: a layout with one macro object, and a
// macro drawing that holds a macro object itself. Offsets and counts are spelled out by hand.
#pragma once

#include <string>

#include "editor/tests/layfile_fixtures.h"

namespace mvfx {

// A layout: block 10 ("P", output pin 1) feeds macro object 11 (name and directory as given;
// input pin 2, output pin 3) through line 20. The macro object is 300..378 x 115..160.
//   pins 61..118, block 118..173, macro 173..287, no symbols (287), line 287..302, no texts.
inline fx::Bytes LayoutWithMakro(const std::string& name, const std::string& dir) {
  return fx::Signature() + fx::Directory({{3, 61}, {1, 118}, {1, 173}, {0, 287}, {1, 287}, {0, 302}}) +
         fx::Pin(1, 158, 133, 175, 142, 0x29, 10, 20) + fx::Pin(2, 285, 133, 302, 142, 0x40, 20, 11) +
         fx::Pin(3, 376, 133, 393, 142, 0x49, 11, 0) + fx::Model(10, 115, 115, 160, 160, "P", "P-Glied", 1) +
         fx::Entry(1, "y", 1) + fx::Makro(11, 300, 115, 378, 160, name, dir, 2) + fx::Entry(1, "", 2) +
         fx::Entry(1, "", 3) + fx::Line(20, 175, 133, 285, 142, 1, 2, 1);
}

// A macro drawing that itself holds a macro object 7 (of "N" in `dir`, 300..378 x 215..260)
// beside its two symbols:
//   pins 61..118, no blocks (118), macro 118..218, symbols 218..246, no lines, no texts.
//   pin 1: output pin of input symbol 5; pin 2: input pin of output symbol 6; pin 3: input pin
//   of macro 7.
inline fx::Bytes MakroHoldingAMakro(const std::string& dir) {
  return fx::Signature() + fx::Directory({{3, 61}, {0, 118}, {1, 118}, {2, 218}, {0, 246}, {0, 246}}) +
         fx::Pin(1, 71, 126, 88, 135, 0x69, 5, 0) + fx::Pin(2, 198, 126, 215, 135, 0x60, 0, 6) +
         fx::Pin(3, 285, 233, 302, 242, 0x40, 0, 7) + fx::Makro(7, 300, 215, 378, 260, "N", dir, 1) +
         fx::Entry(1, "", 3) + fx::Symbol(5, 49, 115, 72, 138, 0, 1, 1) + fx::Symbol(6, 214, 115, 237, 138, 1, 1, 2);
}

}  // namespace mvfx
