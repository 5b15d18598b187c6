// The fault dialog of the block run time as a dialog of the program.
//
// A block-model library that meets a bad parameter asks, through its host services, for the
// dialog it describes in a BlmDialog ("ERRORMESSAGERET" asks for a replacement value,
// "ERRORMESSAGE" offers to go on or to end the run). RunFaultDialog builds it from the resource
// of that name, shows the library's texts, reports every field change and button to the
// library's own procedure, and ends when that procedure says so.
#pragma once

#include "platform/msgbox.h"

struct BlmDialog;

// Runs the dialog modally, owned by `owner`. Returns the code the library's procedure ended it
// with, or -1 when it cannot be shown (no resource of that name, no procedure).
int RunFaultDialog(BlmDialog* dialog, platform::WindowHandle owner);
