// tessel-cli print and render --area on the example layout, run as a user runs them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QImage>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "editor/datamod.h"
#include "editor/layfile.h"
#include "platform/testsupport/run_cli.h"

namespace {

namespace fs = std::filesystem;

// Runs the command line program on the example drawing and judges it by exit status, error text
// and the files it leaves. Each test writes into a directory of its own process, which the fixture
// creates and removes again. The expected size of a rendered picture is worked out from the
// drawing's own records, not from a stored image. TESSEL_SOURCE_DIR must be set, because a
// std::string cannot be built from the null pointer getenv would return.
std::string Example() { return std::string(std::getenv("TESSEL_SOURCE_DIR")) + "/examples/REGELK.LAY"; }

class PrintCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs running at the same time out of each other's
    // directory.
    dir = fs::temp_directory_path() / ("print_cli_" + std::to_string(::getpid()));
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }
  // Reads in binary so that two files can be compared byte for byte. A file that cannot be opened
  // gives an empty string, which then fails the comparison with the PDF mark.
  static std::string Read(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  fs::path dir;
};

TEST_F(PrintCli, PrintsTheExampleIntoAPdf) {
  for (const char* area : {"selected", "drawn", "all"}) {
    SCOPED_TRACE(area);
    fs::path pdf = dir / (std::string(area) + ".pdf");
    platform::CliRun r = platform::RunTesselCli("print " + Example() + " -o " + pdf.string() + " --area " + area +
                                                " --margins 15,20");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(Read(pdf).substr(0, 5), "%PDF-");
  }
}

TEST_F(PrintCli, Refusals) {
  fs::path copy = dir / "REGELK.LAY";
  // The case that names its input as output works on a copy, so that even a run that wrongly wrote
  // to it would leave the example intact.
  fs::copy_file(Example(), copy);
  struct Case {
    const char* name;
    std::string args;
    int status;
    const char* says;
  };
  // Status 2 goes with arguments that are refused, status 1 with a job that cannot be carried out.
  // The text to be found names the option, or is part of the German message.
  const Case cases[] = {
      {"margins out of range", "print " + Example() + " -o " + (dir / "x.pdf").string() + " --margins 100,5", 2,
       "--margins"},
      {"unknown area", "print " + Example() + " -o " + (dir / "x.pdf").string() + " --area page", 2, "--area"},
      {"output is the input", "print " + copy.string() + " -o " + copy.string(), 1, "existiert bereits"},
      {"directory missing", "print " + Example() + " -o " + (dir / "no" / "x.pdf").string(), 1, "beim Drucken"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    platform::CliRun r = platform::RunTesselCli(c.args);
    EXPECT_EQ(r.status, c.status) << r.err;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  EXPECT_EQ(Read(copy), Read(Example()));
}

// The picture of the drawn area is exactly as large as the rectangle around every object of the
// drawing, taken here from the records: blocks grown by 15, lines by 9 along and 5 across, texts
// by 4.
TEST_F(PrintCli, RenderOfTheDrawnAreaHasItsSize) {
  Layout layout;
  ASSERT_EQ(ReadLayoutFile(Example(), layout), 0);
  ASSERT_EQ(CREATECHAINLAYOUT(layout), 0);
  // Starts from reversed extremes, so that the first object sets all four edges; the drawing needs
  // at least one object for the result to make sense.
  int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
  auto take = [&](const Rect16& r, int dx, int dy) {
    left = std::min(left, r.left - dx);
    top = std::min(top, r.top - dy);
    right = std::max(right, r.right + dx);
    bottom = std::max(bottom, r.bottom + dy);
  };
  for (ModelStruct* m = layout.hModelFirst; m; m = m->hNext) take(m->info.place, 15, 15);
  for (LineStruct* l = layout.hLineFirst; l; l = l->hNext) {
    const Rect16& r = l->info.place;
    bool horizontal = r.right - r.left >= r.bottom - r.top;
    take(r, horizontal ? 9 : 5, horizontal ? 5 : 9);
  }
  for (TextStruct* t = layout.hTextFirst; t; t = t->hNext) take(t->info.place, 4, 4);
  FREELAYOUT(layout);

  fs::path png = dir / "drawn.png";
  platform::CliRun r = platform::RunTesselCli("render " + Example() + " -o " + png.string() + " --area drawn");
  ASSERT_EQ(r.status, 0) << r.err;
  QImage image(QString::fromStdString(png.string()));
  ASSERT_FALSE(image.isNull());
  // No 1 is added, because right and bottom lie just outside the rectangle.
  EXPECT_EQ(image.width(), right - left);
  EXPECT_EQ(image.height(), bottom - top);
  platform::CliRun all = platform::RunTesselCli("render " + Example() + " -o " + (dir / "all.png").string() + " --area all");
  ASSERT_EQ(all.status, 0) << all.err;
  EXPECT_EQ(QImage(QString::fromStdString((dir / "all.png").string())).width(), 2398);
}

}  // namespace
