// tessel-cli render: draws a layout or macro as the drawing window shows it at origin (0, 0),
// over the whole surface, into a PNG file; or the overview as the window shows it.

#include <charconv>
#include <memory>
#include <string>

#include "cli/cli.h"
#include "cli/drawing.h"
#include "cli/options.h"
#include "documents/print.h"
#include "editor/bmpman.h"
#include "editor/datamod.h"
#include "editor/editmod.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "editor/pictures.h"
#include "editor/render.h"
#include "messages/errorproc.h"
#include "platform/drawcontext.h"
#include "platform/files.h"

namespace {

const char* kUsage = "render FILE -o OUT.png [--grid] [--ids] [--area drawn|all] [--overview [--size WxH]]";
const unsigned kBoxStyle = platform::BOX_OK | platform::BOX_ICONINFORMATION;

// PNG stays lossless at every level; the fast one takes a fraction of the time of the default
// for a picture that is a little larger.
const int kPngQuality = 89;

bool ParseSize(const std::string& s, int& w, int& h) {
  size_t x = s.find('x');
  if (x == std::string::npos) return false;
  auto a = std::from_chars(s.data(), s.data() + x, w);
  auto b = std::from_chars(s.data() + x + 1, s.data() + s.size(), h);
  return a.ec == std::errc() && a.ptr == s.data() + x && b.ec == std::errc() && b.ptr == s.data() + s.size() &&
         w > 0 && h >= 0 && w <= 10000 && h <= 10000;
}

int RenderCommand(const cli::Invocation& inv) {
  cli::Options o(inv, kUsage);
  o.value("-o", "a file").value("--area", "drawn or all").value("--size").flag("--grid").flag("--ids").flag("--overview");
  if (int exit = o.parse()) return exit;
  if (int exit = o.files(1, 1)) return exit;
  if (!o.has("-o")) return o.error("no output file given (-o OUT.png)");
  const std::string in = o.file(0), out = o.get("-o");
  const bool grid = o.has("--grid"), ids = o.has("--ids"), overview = o.has("--overview");
  bool drawnOnly = false;
  if (o.has("--area")) {
    const std::string v = o.get("--area");
    if (v != "drawn" && v != "all") return o.error("--area is drawn or all");
    drawnOnly = v == "drawn";
  }
  int width = 1199, height = 803;  // the overview at half the surface's height
  if (o.has("--size") && !ParseSize(o.get("--size"), width, height)) return o.error("size must be WxH");
  // The picture would replace the drawing it was made from.
  if (platform::SameFile(in, out)) {
    ERRORPROC(nullptr, MSG_FILE_EXISTS, kBoxStyle, out.c_str());
    return cli::EXIT_REFUSED;
  }

  cli::PaintedDrawing drawing;
  if (int rc = drawing.open(in)) return rc;
  Render().grid = grid;
  Render().labels = ids;
  // The drawn area: exactly the rectangle around every object, as printing and the clipboard
  // take it.
  Rect16 area = MakeRect(0, 0, SURFACE_WIDTH, SURFACE_HEIGHT);
  if (drawnOnly && !overview && !PrintAreaRect(AREA_DRAWN, area)) return cli::EXIT_REFUSED;

  std::unique_ptr<platform::Picture> image = platform::CreateOffscreenPicture(
      overview ? width : area.right - area.left, overview ? std::max(height, 1) : area.bottom - area.top);
  int rc = cli::EXIT_DONE;
  if (!image) {
    std::fprintf(inv.err, "tessel-cli: not enough memory for the picture\n");
    rc = cli::EXIT_REFUSED;
  } else {
    platform::DrawContext dc(*image);
    if (overview) {
      UEBERSICHTZEICHNEN(dc, width, height);
    } else {
      dc.setOrigin(area.left, area.top);
      RASTERZEICHNEN(dc, &area);
      ZEICHNEN(dc, area);
    }
    // Written beside OUT and renamed into place: a failed write leaves the previous picture.
    std::string png = platform::EncodePicturePng(*image, kPngQuality);
    if (png.empty()) {
      ERRORPROC(nullptr, MSG_OUT_OF_MEMORY, kBoxStyle, nullptr);
      rc = cli::EXIT_REFUSED;
    } else if (!platform::WriteFileAtomically(out, png)) {
      ERRORPROC(nullptr, LoadFailureMessage(-1), kBoxStyle, out.c_str());
      rc = cli::EXIT_REFUSED;
    }
  }
  return rc;
}

}  // namespace

TESSEL_CLI_COMMAND(render, "render", "render FILE -o OUT.png [--grid] [--ids] [--area drawn|all] [--overview]",
                   "draw a layout or macro as the editor shows it into a PNG file", RenderCommand);
