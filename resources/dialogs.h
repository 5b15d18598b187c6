// Descriptions of the program's resource dialogs, registered with the platform's dialog
// resources under their names ("2", "800", ...).
#pragma once

#include "platform/dialog.h"

namespace resources {

// Dialog 2, "Info über ZEDRIX".
platform::DialogDescription AboutDialog();

// Dialog 800, "Text einfügen...".
platform::DialogDescription TextDialog();
// Dialog 900, "Information zum Block...".
platform::DialogDescription BlockInfoDialog();
// Dialog 451, "Info zum Makro...".
platform::DialogDescription MakroInfoDialog();
// Dialog 950, "Nach ID suchen ...".
platform::DialogDescription SearchIdDialog();
// Dialog 650, "Druckbereich festlegen...".
platform::DialogDescription PrintAreaDialog();
// Dialog 620, "Export in Zwischenablage...".
platform::DialogDescription ClipAreaDialog();
// Dialog 630, "Drucken": the modeless dialog while a job runs.
platform::DialogDescription PrintAbortDialog();
// Dialog "STARTDLG", "Parameter einstellen": the simulation's time settings.
platform::DialogDescription SimTimeDialog();
// Dialog "SIMULATE", "Simulieren": the modeless dialog of a simulation.
platform::DialogDescription SimulateDialog();
// Dialogs "ERRORMESSAGERET" and "ERRORMESSAGE": the block run time's fault dialogs (a replacement
// value; go on or end the run).
platform::DialogDescription FaultValueDialog();
platform::DialogDescription FaultDialog();

// Registers every resource dialog of the program.
void RegisterDialogs();

}  // namespace resources
