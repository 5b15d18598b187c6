// Record creation the selection logic and line drawing share.
//
//   KOPIEREMODELL, CopyMakro, CopyLine, CopyText, CopySymbol
//                     an added copy of a record (same identifier, the source's select bit, its
//                     own pin table or text), not yet in any list
//   CreatePin   an added pin appended to the open drawing's pin list, copied from a
//                     template or empty (an empty pin is a node)
//   CreateLine  an added line appended to the open drawing's line list, copied from a
//                     template, with a new identifier
//
// Each returns null when memory ran out (or no identifier is left); the caller reports message
// 317 and rolls the pending operation back.
#pragma once

#include "editor/records.h"

ModelStruct* KOPIEREMODELL(const ModelStruct* source);
MakroStruct* CopyMakro(const MakroStruct* source);
LineStruct* CopyLine(const LineStruct* source);  // keeps HelpType
TextStruct* CopyText(const TextStruct* source);
MakroIOSymStruct* CopySymbol(const MakroIOSymStruct* source);

// From `source` (null: an empty node) with the source's identifier, or a new one when `newId`
// is set (an empty pin always gets a new one). Not selected.
PinStruct* CreatePin(const PinStruct* source, bool newId);
// From `source` (null: an empty line), new identifier, not selected, HelpType 0.
LineStruct* CreateLine(const LineStruct* source);
