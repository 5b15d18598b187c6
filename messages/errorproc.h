// ERRORPROC: every message of the main program that reports an error or asks a question.
//
// The kind names the message; it maps to a numbered text of the string table (text 99 for kinds
// without one), the argument replaces "%s", and the caption is "ZEDRIX  - <kind>".
#pragma once

#include <cstdint>
#include <string>

#include "platform/msgbox.h"
#include "resources/message_kinds.h"

// Text number of a message kind (99 for kinds without an own text).
int ErrorTextNumber(uint16_t kind);
// Caption of a message kind: "ZEDRIX", two blanks, "-", one blank, the kind.
std::string ErrorCaption(uint16_t kind);
// Whether a kind is an operating-system error number as the file layer reports it (below 200,
// except the floating-point exceptions 129 to 139).
bool IsSystemErrorKind(uint16_t kind);
// The message of a kind with its argument put in literally (a null argument is empty). For a
// system error number the catalogue has no text for (112 disk full, 80, ...) the argument is
// followed by a line with the operating system's description of that error.
std::string ErrorText(uint16_t kind, const char* argument);

// Shows the message of `kind` in a modal box and returns the button that closed it.
int ERRORPROC(platform::WindowHandle owner, uint16_t kind, unsigned style, const char* argument);
