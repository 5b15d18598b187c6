// tessel-cli plot FILE.DAT -o OUT.png: the diagram a diagram window shows, drawn offscreen with
// the same libraries: the chosen sets attached as curves by the diagram procedures, scaled by
// them and drawn by Graph; --diagram also saves the diagram file.
#include <charconv>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "blm.h"
#include "chartfile/chartfile.h"
#include "chartkit/chartkit.h"
#include "cli/cli.h"
#include "cli/options.h"
#include "messages/errorproc.h"
#include "outside/graph/graph.h"
#include "platform/drawcontext.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/textcodec.h"
#include "valfile/valreader.h"

namespace {

// Draws sets of a measured-value file into an offscreen picture and writes it as PNG, optionally
// followed by the diagram file. Plot checks the options first, then reads the values and attaches
// the chosen sets one after the other to a single diagram record. The steps after that build on
// each other: the figure is checked against the attached sets, the scale needs the figure and the
// pixel range, and drawing needs the scale. Nothing is written until the picture has been drawn
// and encoded, so earlier failures leave no output behind.
const char kUsage[] =
    "plot FILE.DAT -o OUT.png [--sets 0,2] [--figure N] [--grid] [--legend] [--size WxH] [--diagram OUT.DIA]";
const unsigned kBoxStyle = platform::BOX_OK | platform::BOX_ICONINFORMATION;

// The whole text must be one unsigned number: an empty text, a sign, a blank, a trailing letter as
// in "3x" or a value too large for unsigned long all give false.
bool ParseNumber(std::string_view s, unsigned long& v) {
  auto r = std::from_chars(s.data(), s.data() + s.size(), v);
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && !s.empty();
}

bool ParseSets(const std::string& text, std::vector<size_t>& out) {
  size_t start = 0;
  // The loop also runs when start equals the size, so an empty piece at the end is seen and
  // refused: "0," leaves start at 2, the text's length, and fails there. "0,2" gives 0, then 2,
  // and start 4 ends the loop. Whether the numbers exist in the file is checked in Plot.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    unsigned long v;
    if (!ParseNumber(std::string_view(text).substr(start, comma - start), v)) return false;
    out.push_back(v);
    start = comma + 1;
  }
  return !out.empty();
}

// Splits at the first lower-case 'x'. On failure w and h keep the values they had.
bool ParseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  unsigned long a, b;
  if (x == std::string::npos || !ParseNumber(std::string_view(s).substr(0, x), a) ||
      !ParseNumber(std::string_view(s).substr(x + 1), b))
    return false;
  // The scaling keeps 70 pixels for labels on the left and 35 at the bottom; pixel positions
  // are 16-bit.
  if (a < 100 || b < 60 || a > 10000 || b > 10000) return false;
  w = static_cast<int>(a);
  h = static_cast<int>(b);
  return true;
}

std::string PossibleFigures(const DiagramRecord& d) {
  std::string list;
  while (uint32_t f = DIAGRAM_GETPOSSIBLEFIGURES(&d, 0)) list += (list.empty() ? "" : ", ") + std::to_string(f);
  // No argument carries the position in the list of figures, so a walk has to be run to its 0 and
  // then closed with this call. Plot relies on it: it walks the list here right after
  // IsPossibleFigure has walked it.
  DIAGRAM_GETPOSSIBLEFIGURES(&d, 1);
  return list;
}

bool IsPossibleFigure(const DiagramRecord& d, uint32_t figure) {
  // A hit does not end the loop; the walk goes on to its 0, as in PossibleFigures.
  bool found = false;
  while (uint32_t f = DIAGRAM_GETPOSSIBLEFIGURES(&d, 0)) found = found || f == figure;
  DIAGRAM_GETPOSSIBLEFIGURES(&d, 1);
  return found;
}

// Message callback for SAVEDIAGRAM. Its texts arrive in Windows-1252 and are decoded for the
// platform's box; a null text or caption becomes an empty one.
int HostBox(void*, const char* text, const char* caption, uint32_t style) {
  return platform::MessageBox(nullptr, platform::DecodeCp1252(text ? text : ""),
                              platform::DecodeCp1252(caption ? caption : ""), style);
}

// A diagram record with its curves released whatever way the command ends.
struct Diagram {
  Diagram() { DIAGRAM_INIT(&d); }
  // Runs on every return from Plot once the record exists, the error returns included.
  ~Diagram() { DIAGRAM_DESTROY(&d); }
  DiagramRecord d;
};

int Plot(const cli::Invocation& inv) {
  cli::Options o(inv, kUsage);
  o.value("-o", "a file").value("--sets", "a list of set numbers").value("--figure", "a figure number");
  o.value("--size", "WxH").value("--diagram", "a file").flag("--grid").flag("--legend");
  if (int exit = o.parse()) return exit;
  if (int exit = o.files(1, 1)) return exit;
  if (!o.has("-o")) return o.error("no output file given (-o OUT.png)");
  const std::string input = o.file(0), output = o.get("-o");
  int width = 640, height = 400;
  if (o.has("--size") && !ParseSize(o.get("--size"), width, height))
    return o.error("size must be WxH, at least 100x60 and at most 10000x10000");
  std::vector<size_t> chosen;
  if (o.has("--sets") && !ParseSets(o.get("--sets"), chosen)) return o.error("--sets is a list of set numbers: 0,2");
  // 0 means that no figure was asked for, which is why an explicit 0 is refused. The upper limit
  // matters where unsigned long has 64 bits, as the number is cast to 32 bits later.
  unsigned long figure = 0;
  if (o.has("--figure") && (!ParseNumber(o.get("--figure"), figure) || figure == 0 || figure > 0xFFFFFFFFul))
    return o.error("--figure is a figure number (1, 2, 4, ...)");
  std::string diagramDir, diagramName;
  if (o.has("--diagram")) {
    const std::string path = o.get("--diagram");
    diagramName = platform::FileNameOf(path);
    diagramDir = platform::DirectoryOf(path);
    // Drops the trailing slash, "/tmp/" becoming "/tmp", but leaves the root "/" whole.
    if (diagramDir.size() > 1 && diagramDir.back() == '/') diagramDir.pop_back();
    // The diagram record holds the name in 13 bytes and the directory in 256, with their NULs.
    if (diagramName.empty() || diagramName.size() > 12)
      return o.error("the diagram file's name must have 1 to 12 characters (NAME.DIA)");
    if (diagramDir.size() > 255) return o.error("the diagram file's directory is too long");
    // The diagram file would replace the picture just written, and the command report success.
    if (platform::AbsolutePath(path) == platform::AbsolutePath(output) || platform::SameFile(path, output))
      return o.error("the picture and the diagram file must be two files");
  }
  // The input must not be replaced by either output, so this is settled before anything is read or
  // written.
  if (platform::SameFile(input, output) || (o.has("--diagram") && platform::SameFile(input, o.get("--diagram")))) {
    ERRORPROC(nullptr, MSG_FILE_EXISTS, kBoxStyle, output.c_str());
    return cli::EXIT_REFUSED;
  }

  // Declared before the diagram and therefore destroyed after it: the value memory the sets point
  // to is still there when the curves are released.
  valfile::MeasuredValueFile file;
  if (int rc = valfile::ReadMeasuredValueFile(input, file)) {
    ERRORPROC(nullptr, static_cast<uint16_t>(rc), kBoxStyle, input.c_str());
    // A file whose content is invalid ends with 1, any other read error with 2.
    return rc == platform::SYSERR_INVALID_DATA ? cli::EXIT_REFUSED : cli::EXIT_USAGE;
  }
  // Without --sets every set is drawn that can be: a set without values is passed over, as the
  // measured-value window shows its card and a diagram refuses only that one.
  const bool all = chosen.empty();
  if (all)
    for (size_t i = 0; i < file.sets.size(); ++i) chosen.push_back(i);
  // Guards the indexing of file.sets below. With three sets, "--sets 0,3" reports that there is no
  // set 3 and that the file has 3 (0 to 2). An empty file gets the word "none", as size() - 1
  // would wrap around.
  for (size_t i : chosen)
    if (i >= file.sets.size())
      return o.error("there is no set " + std::to_string(i) + ": the file has " +
                     (file.sets.empty() ? std::string("none")
                                        : std::to_string(file.sets.size()) + " (0 to " +
                                              std::to_string(file.sets.size() - 1) + ")"));

  Diagram diagram;
  DiagramRecord& d = diagram.d;
  std::string title = platform::FileNameOf(input);
  // A name too long for the field is left out altogether instead of being cut; the comparison with
  // < keeps room for the NUL.
  if (title.size() < sizeof d.title) std::snprintf(d.title, sizeof d.title, "%s", title.c_str());
  std::vector<size_t> passedOver;
  for (size_t i : chosen) {
    // The diagram counts its curves in 8 bits.
    if (DIAGRAM_EXISTCURVE(&d) == 255) {
      // Sets named by the user must all be drawn or the command fails; without --sets it stops
      // attaching and draws what it has so far.
      if (!all) return o.error("a diagram holds at most 255 curves");
      std::fprintf(inv.err, "tessel-cli: a diagram holds at most 255 curves; set %zu and those after it are not drawn\n", i);
      break;
    }
    // A copy of the header, so the links can be set without changing the file's data. The set
    // stands alone (no next one), and its anchor points into the raw values held by file.
    MEASUREDVALUESET set = file.sets[i].header;
    set.hMemNext = nullptr;
    set.hMemValueAnchor = file.sets[i].raw.data();
    switch (DIAGRAM_KNOTWITHCURVE(&d, &set) & 0xFF) {
      case KNOT_ATTACHED: break;
      case KNOT_IDENTICAL:
        std::fprintf(inv.err, "tessel-cli: set %zu holds the same values as a set drawn already; drawn once\n", i);
        break;
      // Depends on the order of the sets, since each must share a figure with those attached
      // before it. It ends the command even when no --sets was given.
      case KNOT_NO_FIGURE:
        std::fprintf(inv.err, "tessel-cli: set %zu cannot be drawn in any figure with the sets before it\n", i);
        return cli::EXIT_USAGE;
      default:
        if (!all) {
          std::fprintf(inv.err, "tessel-cli: set %zu has no values that can be drawn\n", i);
          return cli::EXIT_REFUSED;
        }
        passedOver.push_back(i);
        break;
    }
  }
  // One note for all the sets passed over, however many there are.
  if (!passedOver.empty()) {
    std::string list;
    // At most ten numbers are printed: with 12 sets passed over, the first ten are followed by ",
    // ... (12 sets)".
    for (size_t k = 0; k < passedOver.size() && k < 10; ++k) list += (k ? ", " : "") + std::to_string(passedOver[k]);
    if (passedOver.size() > 10) list += ", ... (" + std::to_string(passedOver.size()) + " sets)";
    std::fprintf(inv.err, "tessel-cli: set%s %s %s no values that can be drawn; passed over\n",
                 passedOver.size() > 1 ? "s" : "", list.c_str(), passedOver.size() > 1 ? "have" : "has");
  }
  // Only reached with no curve when every set was passed over, because a named set without values
  // has returned already.
  if (all && !file.sets.empty() && DIAGRAM_EXISTCURVE(&d) == 0) {
    std::fprintf(inv.err, "tessel-cli: no set of %s has values that can be drawn\n", input.c_str());
    return cli::EXIT_REFUSED;
  }
  // Can only be decided now, because the attached sets determine which figures are possible.
  // Without --figure the record keeps the figure it has.
  if (figure) {
    if (!IsPossibleFigure(d, static_cast<uint32_t>(figure))) {
      std::string possible = PossibleFigures(d);
      return o.error("figure " + std::to_string(figure) + " does not suit these sets; they can be drawn in " +
                     (possible.empty() ? "no figure" : possible));
    }
    DIAGRAM_SETFIGUREFLAG(&d, static_cast<uint32_t>(figure));
  }
  DIAGRAM_SETGRIDFLAG(&d, o.has("--grid") ? 1 : 0);
  DIAGRAM_SETLEGENDFLAG(&d, o.has("--legend") ? 1 : 0);
  // Must be set before the scale is computed, which fits the values into this range. ParseSize
  // allows at most 10000 each way, so the casts to 16 bits lose nothing.
  DIAGRAM_SETPRESENTATIONRANGE(&d, {0, 0, static_cast<int16_t>(width), static_cast<int16_t>(height)});
  if (!DIAGRAM_COMPUTATETHESCALE(&d)) {
    std::fprintf(inv.err, "tessel-cli: the values of these sets cannot be scaled in figure %u\n",
                 static_cast<unsigned>(DIAGRAM_GETFIGUREFLAG(&d)));
    return cli::EXIT_REFUSED;
  }
  DIAGRAM_SETSCALEFLAG(&d, 0);

  platform::EnsureDrawingApplication();
  std::unique_ptr<platform::Picture> picture = platform::CreateOffscreenPicture(width, height);
  if (!picture) {
    ERRORPROC(nullptr, MSG_OUT_OF_MEMORY, kBoxStyle, nullptr);
    return cli::EXIT_REFUSED;
  }
  GraphDrawDiagram(&picture->image(), &d);
  DIAGRAM_PUTDIAGRAMFLAGS(&d);
  // The picture is encoded completely in memory first; an empty result means failure, and the
  // output path has not been touched yet.
  const std::string png = platform::EncodePicturePng(*picture);
  if (png.empty()) {
    ERRORPROC(nullptr, MSG_OUT_OF_MEMORY, kBoxStyle, nullptr);
    return cli::EXIT_REFUSED;
  }
  if (!platform::WriteFileAtomically(output, png)) {
    // The system's error number of the failure (5 access denied, 3 path not found, ...).
    int err = platform::FileError();
    // The message number has 16 bits, so an error outside 1 to 65535 is replaced by access denied.
    // A plain cast would turn 65541 into 5, an unrelated error.
    ERRORPROC(nullptr, static_cast<uint16_t>(err > 0 && err <= 0xFFFF ? err : platform::SYSERR_ACCESS_DENIED), kBoxStyle,
              output.c_str());
    return cli::EXIT_REFUSED;
  }

  // The picture is already on disk here: if saving the diagram fails, the command returns
  // EXIT_REFUSED but the PNG stays.
  if (o.has("--diagram")) {
    // Neither text can be cut here, as the lengths were limited to 12 and 255 characters above.
    std::snprintf(d.fileName, sizeof d.fileName, "%s", diagramName.c_str());
    std::snprintf(d.directory, sizeof d.directory, "%s", diagramDir.c_str());
    // Members not set below stay zero; of the callbacks only the message box is supplied.
    BlmHost host{};
    host.size = sizeof host;
    host.message_box = HostBox;
    if (!SAVEDIAGRAM(&host, &d)) {
      // SAVEDIAGRAM shows a box for a failed write; a file it could not create it leaves to us.
      if (inv.boxesShown && inv.boxesShown() == 0)
        std::fprintf(inv.err, "tessel-cli: the diagram file %s could not be created\n", o.get("--diagram").c_str());
      return cli::EXIT_REFUSED;
    }
  }
  return cli::EXIT_DONE;
}

}  // namespace

// The usage given here is a shortened one for the command table; option errors in Plot show the
// full kUsage.
TESSEL_CLI_COMMAND(plot, "plot", "plot FILE.DAT -o OUT.png [--sets 0,2] [--figure N] [...]",
                   "draw measured-value sets as a diagram window shows them into a PNG file", Plot);
