// tessel-cli plot on a measured-value file made here byte by byte: the picture has the asked
// size and shows curve and axes where the scaling puts them; the diagram file it saves is read
// back; wrong sets, figures, sizes and files end with a non-zero status.
#include <gtest/gtest.h>

#include <QImage>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "chartfile/diagreader.h"
#include "platform/testsupport/run_cli.h"
#include "platform/testsupport/temp_dir.h"
#include "valfile/tests/file_bytes.h"

namespace {

namespace fs = std::filesystem;
using valtest::Double;

// Set 0: y = 0.5 from x = 0 to 10; set 1: y falls from 1 to 0 over the same x.
std::string TwoSets() {
  std::string b = valtest::FileStart(2);
  b += valtest::PairHeader(3, "Konstant", "PT1", "Zeit t", 2);
  b += valtest::PairHeader(4, "Fallend", "PT1", "Zeit t", 2);
  for (double d : {0.0, 0.5, 0.0, 1.0, 10.0, 0.5, 10.0, 0.0}) Double(b, d);
  return b;
}

// One run of plot: its arguments, the exit status and what standard error says.
struct RunCase {
  const char* name;
  std::string args;
  int status;
  const char* says;
};

class PlotCli : public ::testing::Test {
 protected:
  void SetUp() override { std::ofstream(dat_, std::ios::binary) << TwoSets(); }
  platform::TempDir tmp_{"plot"};
  fs::path dir_ = tmp_.path();
  std::string dat_ = tmp_.dir() + "SAVEDAT.DAT", png_ = tmp_.dir() + "out.png";
};

// Set 0 alone in 400 x 300: x low -0.5, 30 pixels per unit, x = 0 at 85; with the origin flag y
// runs from 0 - 0.025 to 0.5 + 0.025, 265 / 0.55 pixels per unit, y = 0 at trunc(-12.04) + 265 =
// 253, y = 0.5 at 253 - 240.9 = row 12.
TEST_F(PlotCli, DrawsTheCurveWhereTheScalingPutsIt) {
  platform::CliRun r = platform::RunTesselCli("plot " + dat_ + " -o " + png_ + " --sets 0 --size 400x300");
  ASSERT_EQ(r.status, 0) << r.err;
  QImage image(QString::fromStdString(png_));
  ASSERT_FALSE(image.isNull());
  EXPECT_EQ(image.width(), 400);
  EXPECT_EQ(image.height(), 300);
  EXPECT_EQ(image.pixel(235, 12) & 0xFFFFFF, 0x0000C0u) << "the curve";
  EXPECT_EQ(image.pixel(235, 20) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_EQ(image.pixel(300, 253) & 0xFFFFFF, 0u) << "the x axis";
  EXPECT_EQ(image.pixel(85, 100) & 0xFFFFFF, 0u) << "the y axis";
}

TEST_F(PlotCli, SavesTheDiagramItDrew) {
  const std::string dia = (dir_ / "PLOT.DIA").string();
  platform::CliRun r =
      platform::RunTesselCli("plot " + dat_ + " -o " + png_ + " --size 400x300 --grid --diagram " + dia);
  ASSERT_EQ(r.status, 0) << r.err;
  chartfile::DiagramFile f;
  ASSERT_EQ(chartfile::ReadDiagramFile(dia, f), 0);
  ASSERT_EQ(f.curves.size(), 2u);
  EXPECT_EQ(f.record.curveCount, 2);
  EXPECT_EQ(f.record.flags.figure, 1u);
  EXPECT_EQ(f.record.flags.grid, 1);
  EXPECT_EQ(f.record.width, 400);
  EXPECT_EQ(f.record.height, 300);
  EXPECT_EQ(f.record.xOrigin, 85);
  EXPECT_EQ(f.record.yMax, 1.0L);
  EXPECT_EQ(f.curves[1].set.value(0, 1), 1.0L);
  EXPECT_EQ(f.curves[1].set.value(1, 0), 10.0L);
  EXPECT_STREQ(f.curves[0].set.header.strLabel, "Konstant");
}

TEST_F(PlotCli, RefusesWhatItCannotDraw) {
  std::ofstream(dir_ / "BAD.DAT", std::ios::binary) << TwoSets().substr(0, 300);
  const RunCase cases[] = {
      {"set beyond the file", "--sets 0,2", 2, "no set 2"},
      {"set list not numbers", "--sets 0,x", 2, "--sets"},
      {"figure the sets do not allow", "--sets 1 --figure 2", 2, "does not suit"},
      {"figure that is no number", "--figure linear", 2, "--figure"},
      {"size too small", "--size 50x20", 2, "size"},
      {"diagram name too long", "--diagram " + (dir_ / "LONGDIAGRAMNAME.DIA").string(), 2, "12 characters"},
      {"diagram file where the picture goes", "--diagram " + png_, 2, "two files"},
      {"the same, spelt another way", "--diagram " + (dir_ / "." / "out.png").string(), 2, "two files"},
  };
  for (const RunCase& k : cases) {
    SCOPED_TRACE(k.name);
    platform::CliRun r = platform::RunTesselCli("plot " + dat_ + " -o " + png_ + " " + k.args);
    EXPECT_EQ(r.status, k.status) << r.err;
    EXPECT_NE(r.err.find(k.says), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(png_));
  }
  platform::CliRun missing = platform::RunTesselCli("plot " + (dir_ / "NONE.DAT").string() + " -o " + png_);
  EXPECT_NE(missing.status, 0);
  platform::CliRun cut = platform::RunTesselCli("plot " + (dir_ / "BAD.DAT").string() + " -o " + png_);
  EXPECT_EQ(cut.status, 1) << cut.err;
  // A picture that cannot be written, a diagram file that cannot be created, a picture that would
  // replace its measured values: refused with a message.
  platform::CliRun unwritable = platform::RunTesselCli("plot " + dat_ + " -o " + tmp_.dir() + "none/out.png");
  EXPECT_EQ(unwritable.status, 1) << unwritable.err;
  platform::CliRun noDiagram =
      platform::RunTesselCli("plot " + dat_ + " -o " + tmp_.dir() + "b.png --diagram " + tmp_.dir() + "none/A.DIA");
  EXPECT_EQ(noDiagram.status, 1) << noDiagram.err;
  EXPECT_NE(noDiagram.err.find("could not be created"), std::string::npos) << noDiagram.err;
  platform::CliRun overData = platform::RunTesselCli("plot " + dat_ + " -o " + dat_);
  EXPECT_EQ(overData.status, 1);
  EXPECT_EQ(fs::file_size(dat_), TwoSets().size());
  platform::CliRun noOutput = platform::RunTesselCli("plot " + dat_);
  EXPECT_EQ(noOutput.status, 2);
  EXPECT_FALSE(fs::exists(png_));
}

// A set without values has a card in the measured-value window but no curve: plotting the whole
// file passes over it and draws the others; asked for by --sets it is refused. A file without
// any set says so instead of counting its sets down from 0.
TEST_F(PlotCli, SetsWithoutValuesArePassedOverUnlessAskedFor) {
  std::string gap = valtest::FileStart(3);
  gap += valtest::PairHeader(1, "A", "", "Zeit t", 2);
  gap += valtest::PairHeader(2, "Leer", "", "Zeit t", 0);
  gap += valtest::PairHeader(3, "C", "", "Zeit t", 1);
  for (double d : {0.0, 1.0, 0.0, 3.0, 1.0, 2.0}) Double(gap, d);  // A0, C0, A1
  std::ofstream(dir_ / "GAP.DAT", std::ios::binary) << gap;
  std::ofstream(dir_ / "NONE.DAT", std::ios::binary) << valtest::FileStart(0);
  std::string onlyEmpty = valtest::FileStart(1) + valtest::PairHeader(2, "Leer", "", "Zeit t", 0);
  std::ofstream(dir_ / "EMPTY.DAT", std::ios::binary) << onlyEmpty;
  const std::string dia = (dir_ / "GAP.DIA").string();
  struct Case {
    const char* name;
    std::string file, args;
    int status;
    const char* says;
    size_t curves;  // in the saved diagram file when the plot succeeds
  } cases[] = {
      {"whole file", "GAP.DAT", "--diagram " + dia, 0, "set 1 has no values that can be drawn; passed over", 2},
      {"the empty set asked for", "GAP.DAT", "--sets 1", 1, "set 1 has no values", 0},
      {"the others asked for", "GAP.DAT", "--sets 0,2 --diagram " + dia, 0, "", 2},
      {"no set drawable at all", "EMPTY.DAT", "", 1, "no set of", 0},
      {"a set of a file without sets", "NONE.DAT", "--sets 0", 2, "the file has none", 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    fs::remove(png_);
    fs::remove(dia);
    platform::CliRun r = platform::RunTesselCli("plot " + (dir_ / k.file).string() + " -o " + png_ + " " + k.args);
    EXPECT_EQ(r.status, k.status) << r.err;
    EXPECT_NE(r.err.find(k.says), std::string::npos) << r.err;
    EXPECT_EQ(fs::exists(png_), k.status == 0);
    if (k.status != 0 || !k.curves) continue;
    chartfile::DiagramFile f;
    ASSERT_EQ(chartfile::ReadDiagramFile(dia, f), 0);
    ASSERT_EQ(f.curves.size(), k.curves);
    EXPECT_STREQ(f.curves[0].set.header.strLabel, "A");
    EXPECT_STREQ(f.curves[1].set.header.strLabel, "C");
    EXPECT_EQ(f.curves[1].set.value(0, 1), 3.0L);
  }
}

// A diagram counts its curves in 8 bits: of a file with 300 sets the whole-file plot draws the
// first 255 and says so; 256 sets asked for are refused.
TEST_F(PlotCli, NoMoreThan255Curves) {
  std::string many = valtest::FileStart(300);
  for (uint32_t k = 0; k < 300; ++k) many += valtest::PairHeader(k, "S", "", "Zeit t", 1);
  for (uint32_t k = 0; k < 300; ++k) {
    Double(many, 0);
    Double(many, k);
  }
  std::ofstream(dir_ / "MANY.DAT", std::ios::binary) << many;
  std::string first256;
  for (int k = 0; k < 256; ++k) first256 += (k ? "," : "") + std::to_string(k);
  const std::string dia = (dir_ / "MANY.DIA").string();
  const RunCase cases[] = {
      {"whole file", "--diagram " + dia, 0, "set 255 and those after it are not drawn"},
      {"256 sets asked for", "--sets " + first256, 2, "at most 255 curves"},
  };
  for (const RunCase& k : cases) {
    SCOPED_TRACE(k.name);
    platform::CliRun r = platform::RunTesselCli("plot " + (dir_ / "MANY.DAT").string() + " -o " + png_ + " " + k.args);
    EXPECT_EQ(r.status, k.status) << r.err;
    EXPECT_NE(r.err.find(k.says), std::string::npos) << r.err;
  }
  chartfile::DiagramFile f;
  ASSERT_EQ(chartfile::ReadDiagramFile(dia, f), 0);
  EXPECT_EQ(f.curves.size(), 255u);
  EXPECT_EQ(f.curves[254].set.value(0, 1), 254.0L);
}

// The README's way: the example loop simulated, its measured values plotted. The picture shows the
// PT1 element's step response: the curve passes where the scaling the diagram file holds puts
// the recorded values after 0.5, 1, 2 and 5 seconds, each higher than the one before.
TEST(PlotExample, ThePictureShowsTheStepResponse) {
  platform::TempDir tmp("plot-example");
  fs::copy_file(fs::path(std::getenv("TESSEL_SOURCE_DIR")) / "examples/REGELK.LAY", tmp.dir() + "REGELK.LAY");
  platform::CliRun sim = platform::RunTesselCli("--yes simulate " + tmp.dir() + "REGELK.LAY -D 10 -W 0.01 --record 5");
  ASSERT_EQ(sim.status, 0) << sim.err;
  const std::string png = tmp.dir() + "plot.png", dia = tmp.dir() + "REGELK.DIA";
  platform::CliRun r = platform::RunTesselCli("plot " + tmp.dir() + "SaveDat.DAT -o " + png + " --diagram " + dia);
  ASSERT_EQ(r.status, 0) << r.err;
  QImage image(QString::fromStdString(png));
  ASSERT_EQ(image.size(), QSize(640, 400));
  chartfile::DiagramFile f;
  ASSERT_EQ(chartfile::ReadDiagramFile(dia, f), 0);
  ASSERT_EQ(f.curves.size(), 1u);
  const valfile::ReadSet& set = f.curves[0].set;
  ASSERT_EQ(set.header.Count, 1001u);
  const DiagramRecord& d = f.record;
  int lastRow = d.yOrigin + 1;
  for (uint32_t k : {50u, 100u, 200u, 500u}) {
    SCOPED_TRACE(k);
    const int x = static_cast<int>(std::lround(d.xOrigin + set.value(k, 0) * d.xFactor));
    const int y = static_cast<int>(std::lround(d.yOrigin - set.value(k, 1) * d.yFactor));
    bool curve = false;
    for (int dy = -1; dy <= 1; ++dy) curve = curve || (image.pixel(x, y + dy) & 0xFFFFFF) == 0x0000C0u;
    EXPECT_TRUE(curve) << x << "," << y;
    EXPECT_LT(y, lastRow);
    lastRow = y;
  }
  // After 5 s the response is within 1 % of the step: close below the top of the values.
  EXPECT_GT(set.value(500, 1), 0.99L);
}

}  // namespace
