// tessel-cli render on a drawing that holds every kind of object, run as a user runs it.
#include <gtest/gtest.h>

#include <QImage>

#include <cstdlib>
#include <string>

#include "editor/layfile.h"
#include "editor/tests/canvas_support.h"
#include "platform/files.h"

CANVAS_LEAK_SUPPRESSIONS

using namespace canvas;

namespace {

// Runs tessel-cli through the shell from the directory in TESSEL_PROGRAM_DIR, which must be set.
// The result is the raw status of std::system, so callers compare it only with 0; error text is
// discarded.
int RunCli(const std::string& args) {
  std::string cmd = std::string(std::getenv("TESSEL_PROGRAM_DIR")) + "/tessel-cli " + args + " 2>/dev/null";
  return std::system(cmd.c_str());
}

std::string Temp(const char* name) { return ::testing::TempDir() + "canvas-" + name; }

class RenderCommand : public Canvas {};

}  // namespace

// Saves one drawing to disk, paints the same records in-process with the window's routines, and
// requires the command's PNG to match pixel for pixel.
TEST_F(RenderCommand, DrawsEveryObjectOfAFileAsTheWindowDoes) {
  ModelStruct* a = AddBlock("SPRUNG", 115, 115, 0, 1);
  ModelStruct* b = AddBlock("BEGRENZ", 225, 115, 1, 1);
  // KEINBILD has no picture of its own, so the default picture is covered too.
  ModelStruct* c = AddBlock("KEINBILD", 335, 115, 2, 0);
  AddLine(PinOf(a, PIN_OUTPUT, 1), PinOf(b, PIN_INPUT, 1));
  PinStruct* n = AddNode(302, 214);
  AddLine(PinOf(b, PIN_OUTPUT, 1), PinOf(c, PIN_INPUT, 1));
  // Same x as the first node and 44 rows lower, so the line between them runs vertically, unlike
  // the two between pins.
  PinStruct* m = AddNode(302, 258);
  AddLine(n, m);
  AddMakro("REGLER", 445, 225);
  AddText("Regelkreis", 115, 225, 203, 247);
  std::string path = Temp("ALL.LAY");
  {
    platform::File f = platform::File::Create(path);
    ASSERT_TRUE(f);
    // The signature precedes the records, and f leaves scope before the command reads the path.
    ASSERT_EQ(WriteSignature(f), 0);
    ASSERT_EQ(WRITELAYOUT(f, L()), 0);
  }
  // What the window shows at origin (0, 0).
  Render().grid = true;
  QImage expected(SURFACE_WIDTH, SURFACE_HEIGHT, QImage::Format_RGB32);
  // A new QImage has undefined pixels, so the white ground must be filled in.
  expected.fill(0xFFFFFFFFu);
  platform::DrawContext dc(&expected);
  // The grid goes first so that objects cover its dots, as the white pixel at (115, 115) checks
  // below.
  RASTERZEICHNEN(dc, nullptr);
  ZEICHNEN(dc, MakeRect(0, 0, SURFACE_WIDTH, SURFACE_HEIGHT));

  std::string out = Temp("all.png");
  ASSERT_EQ(RunCli("render " + path + " -o " + out + " --grid"), 0);
  QImage got(QString::fromStdString(out));
  ASSERT_EQ(got.size(), expected.size());
  // QImages of different formats compare unequal, and the PNG may load in another one.
  EXPECT_EQ(got.convertToFormat(QImage::Format_RGB32), expected);
  // And a few pixels whose colour follows from the coordinates alone, not from the drawing code.
  struct Pixel {
    const char* what;
    // Grid points lie at 5 + 11 * k, so 104 is k = 9. Right and bottom edges are exclusive: the
    // text ending at (203, 247) has its last pixel at (202, 246).
    int x, y;
    QRgb rgb;
  } pixels[] = {
      {"a free grid point", 104, 104, qRgb(0, 0, 0)},
      {"beside a grid point", 105, 104, qRgb(255, 255, 255)},
      {"a grid point under a block, whose place is white", 115, 115, qRgb(255, 255, 255)},
      {"the line from SPRUNG to BEGRENZ on its grid row", 180, 126, qRgb(0, 0, 255)},
      {"the text's frame, top left", 115, 225, qRgb(0, 0, 0)},
      {"the text's frame, bottom right", 202, 246, qRgb(0, 0, 0)},
      {"the macro box's blue frame at (left + 2, top + 4)", 447, 229, qRgb(0, 0, 255)},
  };
  for (const Pixel& p : pixels) EXPECT_EQ(got.pixel(p.x, p.y) & 0xFFFFFF, p.rgb & 0xFFFFFF) << p.what;

  std::string overview = Temp("overview.png");
  ASSERT_EQ(RunCli("render " + path + " -o " + overview + " --overview --ids"), 0);
  // Half the 2398 x 1606 surface in each direction.
  EXPECT_EQ(QImage(QString::fromStdString(overview)).size(), QSize(1199, 803));

  EXPECT_NE(RunCli("render " + path), 0);                     // no output file
  EXPECT_NE(RunCli("render /nonexistent.LAY -o " + out), 0);  // no input
}
