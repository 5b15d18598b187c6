// The system's default printer through Qt's printing support.
#pragma once

namespace platform {

// Makes OpenDefaultPrinter give the system's default printer (none when the system has none).
void InstallQtPrinterProvider();

}  // namespace platform
