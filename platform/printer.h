// Printers, the way the system's print path expects them: a device with a name and a port, a
// page size, and a job of pages on which pictures are placed in millimetres.
//
// One drawing unit is one screen pixel at 96 dots per inch, so a picture keeps on paper the size
// it has on the screen; each device converts to its own resolution.
//
//   OpenPdfPrinter       a device that writes the job as a PDF file
//   OpenDefaultPrinter   the system's default printer: the PDF file named by TESSEL_PRINT_TO when
//                        that is set, otherwise what the installed provider gives (the GUI installs
//                        Qt's printing support), otherwise none
//   SetClipboardPicture  puts a picture on the clipboard
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/picture.h"

namespace platform {

constexpr double kScreenDotsPerInch = 96.0;

class PrinterDevice {
 public:
  virtual ~PrinterDevice() = default;
  // What the abort dialog shows: "Drucken auf <device> an <port>".
  virtual std::string deviceName() const = 0;
  virtual std::string port() const = 0;
  // The paper, in millimetres.
  virtual double pageWidthMm() const = 0;
  virtual double pageHeightMm() const = 0;

  // A job: startDoc, then pages (the first page starts with the job; newPage starts the next),
  // then endDoc, or abortDoc at any point. Each returns false when the device failed; the file
  // error then holds the system's number where there is one.
  virtual bool startDoc(const std::string& jobName) = 0;
  virtual bool newPage() = 0;
  // Places a picture of 96-dpi pixels with its top-left corner at (x, y) millimetres of the page.
  virtual bool drawPicture(const Picture& picture, double xMm, double yMm) = 0;
  virtual bool endDoc() = 0;
  virtual void abortDoc() = 0;
};

// A device writing an A4 PDF to `path`. The file is written when the job ends, under a temporary
// name renamed into place, so an earlier file of that name stays as it was when the job fails or
// is aborted.
std::unique_ptr<PrinterDevice> OpenPdfPrinter(const std::string& path);

using PrinterProvider = std::function<std::unique_ptr<PrinterDevice>()>;
// The provider of the system's default printer (null: there is none).
void SetDefaultPrinterProvider(PrinterProvider provider);
// Null when there is no usable printer.
std::unique_ptr<PrinterDevice> OpenDefaultPrinter();

// Puts a copy of the picture on the clipboard; false when there is no clipboard.
bool SetClipboardPicture(const Picture& picture);
// The picture on the clipboard, null when it holds none (for tests and the paste side).
std::unique_ptr<Picture> ClipboardPicture();

}  // namespace platform
