// tessel-cli dump of macro usage registries, written byte for byte here, run as a user runs it.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <string>

#include "platform/files.h"
#include "platform/testsupport/run_cli.h"
#include "platform/testsupport/temp_dir.h"

namespace {

// Written elsewhere: LF line ends, keys in another case, a foreign section, a bad count.
const char kRegistry[] =
    "[Other]\nX=1\n"
    "[zedrix - makrobenutzung]\nlaycounter=3\n/home/ing/A.LAY=2\n/HOME/ING/B.LAY = 1\n/home/ing/C.LAY=x\n";

TEST(RegistryCli, DumpListsTheCounterAndEveryLayoutKey) {
  platform::TempDir tmp{"dumpmid"};
  const std::string path = tmp.dir() + "REGLER.MID";
  ASSERT_TRUE(platform::WriteFileAtomically(path, kRegistry));

  platform::CliRun r = platform::RunTesselCli("dump " + path);
  EXPECT_EQ(r.status, 0) << r.err;
  // The whole output is compared, so the [Other] section must not show. The section and counter
  // are found despite their lower case, the spaces around = are dropped, and the count x, which is
  // no number, is printed as it stands.
  EXPECT_EQ(r.out,
            "macro usage registry: LAYCOUNTER \"3\"  layout keys 3\n"
            "  \"/home/ing/A.LAY\"  uses \"2\"\n"
            "  \"/HOME/ING/B.LAY\"  uses \"1\"\n"
            "  \"/home/ing/C.LAY\"  uses \"x\"\n");

  r = platform::RunTesselCli("dump --json " + path);
  ASSERT_EQ(r.status, 0) << r.err;
  QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(r.out)).object();
  EXPECT_EQ(o["kind"].toString(), "macro usage registry");
  // In JSON the counts are numbers, and x becomes null, so a bad count can be told from 0.
  EXPECT_EQ(o["layCounter"].toInt(), 3);
  QJsonArray layouts = o["layouts"].toArray();
  ASSERT_EQ(layouts.size(), 3);
  EXPECT_EQ(layouts[1].toObject()["path"].toString(), "/HOME/ING/B.LAY");
  EXPECT_EQ(layouts[1].toObject()["uses"].toInt(), 1);
  EXPECT_TRUE(layouts[2].toObject()["uses"].isNull());
}

TEST(RegistryCli, AnOversizedRegistryIsRefused) {
  platform::TempDir tmp{"dumpmid"};
  const std::string path = tmp.dir() + "BIG.MID";
  // 2u << 20 is 2 * 1048576 = 2097152 bytes, all semicolons, so it is the size that must be
  // refused and not a broken key.
  ASSERT_TRUE(platform::WriteFileAtomically(path, std::string(2u << 20, ';')));
  platform::CliRun r = platform::RunTesselCli("dump " + path);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("13"), std::string::npos) << r.err;
  // The refusal must come before the first line of the dump.
  EXPECT_TRUE(r.out.empty());
}

}  // namespace
