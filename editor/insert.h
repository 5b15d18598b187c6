// Inserting new blocks, macros, macro symbols and texts. Each new object appears at the top-left
// corner of the visible part of the drawing, selected and shown in the selection image, ready to
// be dragged to its place; the next click elsewhere keeps it if it was moved or lies on free
// ground, and drops it if it overlaps something and was not moved.
//
//   ERZEUGEMODELLEINTRAG   inserts the block prepared by the block insert dialog (command 2000)
//   ERZEUGEMAKROEINTRAG    inserts the macro prepared by macro insertion (command 2001)
//   ERZEUGESYMBOLEINTRAG   adds a macro input (1) or output (0) symbol (commands 1104, 1105)
//   ERZEUGETEXTEINTRAG     creates a text from the text dialog's lines
//   MODELLEINFUEGEN, MAKROEINFUEGEN, SYMBOLEINFUEGEN, TEXTEINFUEGEN
//                          the records: appended as added and selected records
//   InsertAnchor           the grid point the insertions start from
//
// The insertions return 0 when nothing was inserted; after a memory failure message 317 has been
// shown and the partial insertion rolled back.
#pragma once

#include <string>
#include <vector>

#include "editor/records.h"

// Block and macro: the result of the parameter-state update (1 without a parameter module), or 0.
int ERZEUGEMODELLEINTRAG();
int ERZEUGEMAKROEINTRAG();
int ERZEUGESYMBOLEINTRAG(int input);
// `lineLengths[i]` (1 <= i < lineCount) is the length of line i as the dialog shows it, counted
// from the start of one line to the start of the next (typed line breaks included); element 0
// is not used. The signature is the text dialog's hand-over.
int ERZEUGETEXTEINTRAG(const std::string& text, int length, const std::vector<int>& lineLengths, int lineCount);

// Takes the prepared block (macro), gives its pins and then itself new identifiers, appends them
// added and selected, makes it the selected block (macro) and moves the group so that its
// `place` starts at (x, y). `prepared` is the place it arrived with. Null when nothing was
// prepared or no identifier is left (the prepared records are freed then).
ModelStruct* MODELLEINFUEGEN(Rect16& prepared, int y, int x);
MakroStruct* MAKROEINFUEGEN(Rect16& prepared, int y, int x);
int SYMBOLEINFUEGEN(const Rect16& picture, int pinX, int pinY, int input);
int TEXTEINFUEGEN(const Rect16& frame, int offX, int offY, const std::string& text, int length);

// The nearest grid point to a coordinate (5 + 11k, a tie to the lower one).
int SnapToGrid(int v);
void InsertAnchor(int& x, int& y);
