// tessel-cli check and the table dumpers, run as a user runs them.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/layfile.h"
#include "platform/files.h"
#include "platform/testsupport/run_cli.h"
#include "translator/tests/drawing_builder.h"

using testdraw::DrawingBuilder;

namespace {

using Result = platform::CliRun;

// Each test gets a temporary directory of its own, so a listing of it shows exactly which files a
// command left behind.
class CheckCli : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X's in place, so the template must be a writable array; dir_ copies the
    // name before the array goes out of scope.
    char tmpl[] = "/tmp/tessel-check-XXXXXX";
    dir_ = mkdtemp(tmpl);
  }
  void TearDown() override {
    for (const std::string& f : platform::ListDirectory(dir_)) platform::DeleteFile(dir_ + "/" + f);
    rmdir(dir_.c_str());
  }

  // The signature goes before the drawing's records, and the file is closed before the path is
  // returned, so the command reads a complete file. The checks are EXPECT because ASSERT cannot be
  // used in a function that returns a value.
  std::string Save(const std::string& name, const Layout& layout) {
    std::string path = dir_ + "/" + name;
    platform::File f = platform::File::Create(path);
    EXPECT_EQ(WriteSignature(f), 0);
    EXPECT_EQ(WRITELAYOUT(f, layout), 0);
    EXPECT_TRUE(f.close());
    return path;
  }
  std::string SaveBytes(const std::string& name, const std::string& bytes) {
    std::string path = dir_ + "/" + name;
    EXPECT_TRUE(platform::WriteFileAtomically(path, bytes));
    return path;
  }

  Result Run(const std::string& args) { return platform::RunTesselCli(args); }

  std::string dir_;
};

TEST_F(CheckCli, ValidLayoutListsOrderAndSignals) {
  DrawingBuilder d;
  testdraw::LoopWithSink(d);
  std::string path = Save("LOOP.LAY", d.layout);
  Result r = Run("check " + path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  size_t order = r.out.find("calculation order:");
  // ADD and PT1 form a loop, since PT1's output also feeds ADD's second input. The expected order
  // enters the loop at ADD, the block the source feeds.
  size_t q = r.out.find("SPRUNG (id 10)"), a = r.out.find("ADD (id 20)"), b = r.out.find("PT1 (id 30)"),
         k = r.out.find("SENKE (id 40)");
  ASSERT_NE(order, std::string::npos) << r.out;
  EXPECT_TRUE(order < q && q < a && a < b && b < k) << r.out;
  // PT1 has identifier 30, so its input pin is 31 and its output pin 32; the signal is listed
  // under the output pin.
  EXPECT_NE(r.out.find("node 32     output 1 of PT1 (id 30)"), std::string::npos) << r.out;
  EXPECT_EQ(platform::ListDirectory(dir_), std::vector<std::string>{"LOOP.LAY"});
}

TEST_F(CheckCli, ValidMakroListsItsSymbols) {
  DrawingBuilder d;
  testdraw::TwoInputMakro(d);
  Result r = Run("check " + Save("ADD2.MAK", d.layout));
  EXPECT_EQ(r.status, 0) << r.err;
  // The drawing stores the output symbol first and input 2 before input 1, so the order expected
  // here cannot come from the order of the records.
  size_t i1 = r.out.find("macro input      symbol 1 (id 10)"), i2 = r.out.find("macro input      symbol 2 (id 12)"),
         a = r.out.find("ADD (id 20)"), o = r.out.find("macro output     symbol 1 (id 30)");
  ASSERT_NE(o, std::string::npos) << r.out;
  // find gives npos, the largest size_t, for a missing text. With o known to be found, a missing
  // earlier entry breaks the chain of comparisons. rfind from position 0 matches only at the start
  // of the output.
  EXPECT_TRUE(r.out.rfind("macro ", 0) == 0 && i1 < i2 && i2 < a && a < o) << r.out;
  EXPECT_NE(r.out.find("  1  node 13     macro input symbol 2 (id 12)"), std::string::npos) << r.out;
}

TEST_F(CheckCli, RefusedDrawingsShowTheirMessagesAndWriteNothing) {
  struct Case {
    const char* name;
    void (*build)(DrawingBuilder&);
    const char* err;
  } cases[] = {
      {"NOLINE.LAY",
       [](DrawingBuilder& d) {
         d.Block(10, "SPRUNG", 0, 1);
         d.Block(20, "SENKE", 1, 0);
       },
       "ZEDRIX: diese System-Struktur muss mindestens eine Flusslinie enthalten;\n"},
      {"NODES.LAY",
       [](DrawingBuilder& d) {
         d.Block(10, "SPRUNG", 0, 1);
         d.Node(15);
         d.Node(16);
         d.Block(20, "SENKE", 1, 0);
         d.Line(30, 11, 21);
         d.Line(31, 11, 15);
         d.Line(32, 16, 15);
       },
       "ZEDRIX: 15 : ein Stuetzknoten muss einen Zufluss und mindestens einen Abfluss haben; \n"
       "ZEDRIX: 16 : ein Stuetzknoten muss einen Zufluss und mindestens einen Abfluss haben; \n"},
      {"EMPTY.LAY", [](DrawingBuilder&) {},
       "ZEDRIX  - 312: Ein Layout ohne Blöcke und Makros kann nicht übersetzt werden !\n"},
      {"SENKE.MAK",
       [](DrawingBuilder& d) {
         // Two inputs and no output make this macro a sink with one input too many.
         d.Symbol(10, SYM_INPUT, 1);
         d.Symbol(12, SYM_INPUT, 2);
       },
       "ZEDRIX: Ein Makro ohne Ausgang ist vom Typ Senke. Eine Senke darf nur einen Eingang besitzen!\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    DrawingBuilder d;
    c.build(d);
    std::string path = Save(c.name, d.layout);
    Result r = Run("check " + path);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(platform::ListDirectory(dir_), std::vector<std::string>{c.name});
    // The next case expects its own drawing to be the only file in the directory.
    platform::DeleteFile(path);
  }
}

TEST_F(CheckCli, UnreadableFileAndUsage) {
  std::string path = SaveBytes("BROKEN.LAY", "LAYOUT EDITOR FILE");
  Result r = Run("check " + path);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ist keine gültige ZEDRIX-Datei."), std::string::npos) << r.err;
  // Status 2 stands for a wrong number of arguments, status 1 for a file that was refused.
  EXPECT_EQ(Run("check").status, 2);
  EXPECT_EQ(Run("check a b").status, 2);
}

// A name is data: one that breaks the file-name rules never reaches the generated text.
TEST_F(CheckCli, TranslateAndBuildRefuseANameThatBreaksTheRules) {
  DrawingBuilder d;
  testdraw::SourceSink(d);
  // Copied into generated C text, the quote would end a string and the line break a line. The path
  // is put in single quotes below because of these characters.
  const std::string name = "X\"\nY";
  std::string path = Save(name + ".LAY", d.layout);
  for (const std::string& args : {"translate '" + path + "'", "build '" + path + "' blmsim"}) {
    SCOPED_TRACE(args);
    Result r = Run(args);
    EXPECT_EQ(r.status, 1) << r.err;
    // The command line shows line breaks as blanks.
    EXPECT_NE(r.err.find("ZEDRIX  - 12: Der Dateiname X\" Y enthält"), std::string::npos) << r.err;
    EXPECT_EQ(platform::ListDirectory(dir_), std::vector<std::string>{name + ".LAY"});
  }
}

TEST_F(CheckCli, TranslateWritesAMacrosFilesBesideIt) {
  DrawingBuilder d;
  testdraw::TwoInputMakro(d);
  std::string path = Save("SUMME.MAK", d.layout);
  Result r = Run("translate " + path);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(platform::ListDirectory(dir_),
            (std::vector<std::string>{"SUMME.LCK", "SUMME.MAK", "SUMME.MC", "SUMME.MPR", "SUMME.MSG", "SUMME.MST"}));
  std::string text = platform::ReadWholeFile(dir_ + "/SUMME.MC").value_or("");
  // The name is filled with underscores to nine characters: SUMME has five, so four follow. The
  // parameters match the two input symbols and the one output symbol.
  EXPECT_NE(text.find("void  SUMME____(parameter, i1, i2, o1)\r\n"), std::string::npos) << text;
}

TEST_F(CheckCli, DumpTables) {
  // Pieces that hold zero bytes are built with an explicit length, because conversion from a plain
  // literal stops at the first zero.
  std::string sim = std::string("SIMULATIONSTABELLE") + '\0' + std::string("\x01\x00", 2) +
                    std::string("PID______\0\0\0\0", 13) + std::string("\x20\x01\x00\x01\x01\x00\x00\x01\x00", 9);
  std::string sig = std::string("SIGNALTABDATEI") + '\0' + std::string("\x02\x00\x01\x00", 4) +
                    std::string("\x14\x00\x00\x00", 4) + std::string("PID\0\0\0\0\0\0", 9) +
                    std::string("\x01\x00\x00\x00\xff\xff\x01\x00", 8) +
                    std::string("\x16\x00\x00\x00\x01\x00\x01\x00", 8) + std::string("\xff\xff\xff\xff\x00\x00\x00\x00", 8);
  std::string simPath = SaveBytes("T.LST", sim);
  std::string sigPath = SaveBytes("T.LSG", sig);
  struct Case {
    std::string args;
    std::string contains;
  } cases[] = {
      {"dump " + simPath, "record 1: name \"PID______\"  Typ 0x20 (macro)  ParIndex 1  AnzIn 1  AnzOut 1\n  in:  0\n  out: 1\n"},
      {"dump --json " + simPath,
       "{\"kind\":\"simulation table\",\"identifier\":\"SIMULATIONSTABELLE\",\"count\":1,\"records\":[{\"name\":\"PID______\","
       "\"nameBytes\":\"\",\"typ\":32,\"typName\":\"macro\",\"parIndex\":1,\"anzIn\":1,\"anzOut\":1,\"in\":[0],\"out\":[1]}]}\n"},
      {"dump " + sigPath, "element 1: id 20  name \"PID\"\n  inputs (1): 0\n  outputs (1):\n    node_id 22  sig_ind 1  save 1\n"},
      {"dump --json " + sigPath,
       "{\"kind\":\"signal table\",\"identifier\":\"SIGNALTABDATEI\",\"signalCount\":2,\"count\":1,\"elements\":[{\"id\":20,"
       "\"name\":\"PID\",\"nameBytes\":\"\",\"inputs\":[0],\"outputs\":[{\"nodeId\":22,\"sigInd\":1,\"save\":1}],"
       "\"endSigInd\":0}]}\n"},
  };
  // Both forms of a dump describe the same bytes: the type shown as 0x20 in the text is 32 in the
  // JSON.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    Result r = Run(c.args);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find(c.contains), std::string::npos) << r.out;
  }
  // One byte short, the table ends too early, and dump must refuse it with status 1.
  std::string bad = SaveBytes("BAD.MSG", sig.substr(0, sig.size() - 1));
  Result r = Run("dump " + bad);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ist keine gültige ZEDRIX-Datei."), std::string::npos) << r.err;
}

}  // namespace
