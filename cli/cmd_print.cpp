// tessel-cli print FILE -o OUT.pdf [--area selected|drawn|all] [--margins L,T]: prints a layout or
// macro as the program's printing does, into a PDF file. A drawing read from a file has no
// selection, so "selected" prints the drawn area, as the print dialog then does.
#include <string>

#include "cli/cli.h"
#include "cli/drawing.h"
#include "cli/options.h"
#include "documents/print.h"
#include "messages/errorproc.h"
#include "platform/files.h"
#include "platform/printer.h"

namespace {

const char kUsage[] = "print FILE -o OUT.pdf [--area selected|drawn|all] [--margins L,T]";
const unsigned kBoxStyle = platform::BOX_OK | platform::BOX_ICONINFORMATION;

// Splits at the first comma, so "10,15" hands "10" and "15" to ParseMarginMm; a second comma stays
// in the right half for it to judge. On false the caller drops both values, even if left was
// already set.
bool ParseMargins(const std::string& v, double& left, double& top) {
  size_t comma = v.find(',');
  return comma != std::string::npos && ParseMarginMm(v.substr(0, comma), left) &&
         ParseMarginMm(v.substr(comma + 1), top);
}

int PrintCommand(const cli::Invocation& inv) {
  cli::Options o(inv, kUsage);
  o.value("-o", "a file").value("--area").value("--margins");
  if (int exit = o.parse()) return exit;
  if (int exit = o.files(1, 1)) return exit;
  if (!o.has("-o")) return o.error("no output file given (-o OUT.pdf)");
  const std::string in = o.file(0), out = o.get("-o");
  int choice = AREA_DRAWN;
  if (o.has("--area")) {
    const std::string v = o.get("--area");
    if (v == "selected") choice = AREA_SELECTED;
    else if (v == "drawn") choice = AREA_DRAWN;
    else if (v == "all") choice = AREA_ALL;
    else return o.error("--area is selected, drawn or all");
  }
  // Without --margins the print module's current margins apply.
  double left = PrintMod().marginLeftMm, top = PrintMod().marginTopMm;
  if (o.has("--margins") && !ParseMargins(o.get("--margins"), left, top))
    return o.error("--margins are two numbers of millimetres from 0 to 99: L,T");
  // Tested before the drawing is opened, because the PDF would otherwise replace the very file it
  // is printed from.
  if (platform::SameFile(in, out)) {
    ERRORPROC(nullptr, MSG_FILE_EXISTS, kBoxStyle, out.c_str());
    return cli::EXIT_REFUSED;
  }

  // Has to outlive the print job: its destructor frees the open layout and removes the pens, fonts
  // and bitmaps.
  cli::PaintedDrawing drawing;
  if (int rc = drawing.open(in)) return rc;
  Rect16 area;
  if (!PrintAreaRect(choice, area)) return cli::EXIT_REFUSED;
  std::unique_ptr<platform::PrinterDevice> pdf = platform::OpenPdfPrinter(out);
  // Cleared so that a code left over from loading the drawing is not taken below for the cause of
  // a failed print.
  platform::SetFileError(0);
  if (PrintAreaOnDevice(*pdf, area, left, top, [] { return true; }) != 1) {
    int err = platform::FileError();
    // A specific system error is shown first, with the output name; zero or a general failure has
    // nothing to add, so only the print message below appears.
    if (err && err != platform::SYSERR_GENERAL_FAILURE)
      ERRORPROC(nullptr, static_cast<uint16_t>(err), kBoxStyle, out.c_str());
    ERRORPROC(nullptr, MSG_PRINT_FAILED, kBoxStyle, nullptr);
    return cli::EXIT_REFUSED;
  }
  return cli::EXIT_DONE;
}

}  // namespace

TESSEL_CLI_COMMAND(print, "print", kUsage, "print a layout or macro into a PDF file as the program prints", PrintCommand);
