/*
 * Runs the build control against a temporary program directory in which NMK.COM is a small shell
 * script, so a test decides how the make tool behaves and can read back what it was given.
 * Drawings built in memory reach the translator through hooks, and status texts and message boxes
 * are collected for checking. The usual path is: set the drawing, call a build command, wait for
 * the started program, then look at flags, files and messages. Layout, hooks, document name and
 * program directory are global state, so set-up and tear-down must stay paired. The later fixture
 * swaps the hooks for ones that follow a drawing through editing, saving and locking.
 */
#include "translator/buildctl.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <thread>

#include "editor/datamod.h"
#include "platform/filelock.h"
#include "platform/files.h"
#include "platform/progdir.h"
#include "platform/testsupport/gui_app.h"
#include "platform/testsupport/file_size_limit.h"
#include "platform/testsupport/scripted_responder.h"
#include "translator/tests/drawing_builder.h"
#include "translator/workfiles.h"

using platform::ScriptedResponder;

namespace {

// The command id picks the make file, and the macro flag changes both make file and product: 1503
// gives dosexe.nmk and LAY.EXE for a layout, but makdoj.nmk and LAY.OBJ for a macro. An empty
// extension becomes .LPR for 1503 and 1504. Command 1502 passes no ParFileExt, and neither do the
// macro commands.
TEST(MakeCommandLine, TextAndArgumentsOfEveryCommand) {
  struct Case {
    int id;
    bool makro;
    const char* ext;
    const char* text;
    const char* product;
  };
  const Case cases[] = {
      {1502, false, "", "NMK.COM /X error.dat \"Sim=/d/LAY\" /F blmsim.nmk", "/d/LAY.DLL"},
      {1504, false, ".L03", "NMK.COM /X error.dat \"Sim=/d/LAY\" \"ParFileExt=.L03\" /F simfunc.nmk", "/d/LAY.DLL"},
      {1504, false, "", "NMK.COM /X error.dat \"Sim=/d/LAY\" \"ParFileExt=.LPR\" /F simfunc.nmk", "/d/LAY.DLL"},
      {1505, false, ".LPR", "NMK.COM /X error.dat \"Sim=/d/LAY\" \"ParFileExt=.LPR\" /F hostsim.nmk", "/d/LAY.DLL"},
      {1503, false, "", "NMK.COM /X error.dat \"Sim=/d/LAY\" \"ParFileExt=.LPR\" /F dosexe.nmk", "/d/LAY.EXE"},
      {1506, false, ".L01", "NMK.COM /X error.dat \"Sim=/d/LAY\" \"ParFileExt=.L01\" /F targoexe.nmk", "/d/LAY.EXE"},
      {1502, true, "", "NMK.COM /X error.dat \"Mak=/d/LAY\" /F makboj.nmk", "/d/LAY.OBJ"},
      {1503, true, "", "NMK.COM /X error.dat \"Mak=/d/LAY\" /F makdoj.nmk", "/d/LAY.OBJ"},
      {1504, true, "", "NMK.COM /X error.dat \"Mak=/d/LAY\" /F makfoj.nmk", "/d/LAY.OBJ"},
      {1505, true, "", "NMK.COM /X error.dat \"Mak=/d/LAY\" /F makfoj.nmk", "/d/LAY.OBJ"},
      {1506, true, "", "NMK.COM /X error.dat \"Mak=/d/LAY\" /F makeoj.nmk", "/d/LAY.OBJ"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    MakeCommand m = MakeCommandFor("/d/", "LAY", c.id, c.makro, c.ext);
    EXPECT_EQ(m.text, c.text);
    EXPECT_EQ(m.product, c.product);
  }
  // The text form puts quotes around an argument for the reader; the argument list must not.
  // Blank, quote and dollar sign in the directory therefore arrive unchanged inside one element.
  MakeCommand m = MakeCommandFor("/a b/\"q\" $x/", "N M", 1504, false, "");
  EXPECT_EQ(m.args, (std::vector<std::string>{"NMK.COM", "/X", "error.dat", "Sim=/a b/\"q\" $x/N M", "ParFileExt=.LPR",
                                               "/F", "simfunc.nmk"}));
  // An id without a make file is recognised by its empty argument list.
  EXPECT_TRUE(MakeCommandFor("/d/", "LAY", 1501, false, "").args.empty());
}

// A program directory whose NMK.COM is a script that records its arguments, or is missing.
class BuildCtlTest : public ::testing::Test {
 public:
  void SetUp() override {
    // mkdtemp overwrites the X characters in place, so the template has to be a writable array.
    char tmpl[] = "/tmp/tessel-buildctl-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
    keepProgramDir = platform::ProgramDirectory();
    platform::SetProgramDirectory(dir);
    WorkFileHooks hooks;
    // The hooks capture this fixture, so they must be replaced before it is destroyed; TearDown
    // does that.
    hooks.openDirectory = [this] { return dir; };
    SetWorkFileHooks(hooks);
    BuildCtlHooks b;
    b.getLayout = [this](Layout& l) { l = drawing.layout; };
    // Stands in for the real default parameter set: it notes the base path it was asked for and
    // reports success with fixed content.
    b.defParFile = [this](const std::string& base, bool, const Layout&, std::string& bytes) {
      defaultSets.push_back(base);
      bytes = "set";
      return 1;
    };
    b.showStatus = [this](const std::string& text) { shown.push_back(text); };
    // Kept so that a test can change one hook and install the rest again as they were.
    buildHooks = b;
    SetBuildCtlHooks(b);
    drawing.Block(10, "SPRUNG", 0, 1);
    drawing.Block(30, "IP_DAU", 1, 0);
    drawing.Line(40, 11, 31);
    Layout copy = drawing.layout;
    SETLAYOUT(copy);
    INIT_FILENEW();
    SETKINDOFFILE(1);
    SETLOADFILENAME("LAY", 0);
  }
  // Global layout, hooks and program directory are put back before the next test. The files go
  // before the directory because rmdir removes an empty directory and nothing else.
  void TearDown() override {
    Layout none;
    SETLAYOUT(none);
    SetBuildCtlHooks(BuildCtlHooks{});
    SetWorkFileHooks(WorkFileHooks{});
    platform::SetProgramDirectory(keepProgramDir);
    for (const std::string& n : platform::ListDirectory(dir)) platform::DeleteFile(dir + n);
    ::rmdir(dir.c_str());
  }
  void Tool(const std::string& script) {
    // The stream is a temporary, so the script is written and closed at the end of this statement,
    // before it is made executable and started.
    std::ofstream(dir + "NMK.COM") << "#!/bin/sh\n" << script << "\n";
    ::chmod((dir + "NMK.COM").c_str(), 0755);
  }
  std::string dir, keepProgramDir;
  BuildCtlHooks buildHooks;
  // One entry per call of the default set hook, which lets a test count how often a set was made.
  std::vector<std::string> defaultSets;
  std::vector<std::string> shown;  // the status texts, in order
  testdraw::DrawingBuilder drawing;
  ScriptedResponder responder;
};

TEST_F(BuildCtlTest, CompileTranslatesFirstThenStartsTheToolAndSetsTheFlag) {
  // Each argument is written in its own brackets, so a wrongly split or joined argument would
  // show. "$@" leaves out the program name, hence the expected text begins with /X.
  Tool("for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$(dirname \"$0\")/args\"");
  EXPECT_EQ(COMPILE(CMD_BUILD_BLMSIM), 1);
  // COMPILE returns as soon as the tool has started; the args file is complete once the run has
  // been waited for.
  EXPECT_EQ(WaitMakeRun(LastMakeProgram()), 0);
  EXPECT_EQ(defaultSets, std::vector<std::string>{dir + "LAY"});
  EXPECT_TRUE(platform::FileExists(dir + "LAY.LC"));
  EXPECT_EQ(ISTRANSLATED(), 1);
  EXPECT_EQ(ISDLLSIMCODE(), 1);
  auto args = platform::ReadWholeFile(dir + "args");
  ASSERT_TRUE(args);
  EXPECT_EQ(*args, "[/X][error.dat][Sim=" + dir + "LAY][/F][blmsim.nmk]");

  // Translated and unchanged: no second translation.
  platform::DeleteFile(dir + "LAY.LC");
  EXPECT_EQ(DOSCOMPILE(CMD_BUILD_DOSEXE), 1);
  EXPECT_EQ(WaitMakeRun(LastMakeProgram()), 0);
  // The source deleted above is still gone; a second translation would have written it again.
  EXPECT_FALSE(platform::FileExists(dir + "LAY.LC"));
  EXPECT_EQ(ISDOSSIMCODE(), 1);
  // COMPILE accepts the commands that make a DLL; the DOS program goes through DOSCOMPILE. The
  // refusal is a plain 0 without a box.
  EXPECT_EQ(COMPILE(CMD_BUILD_DOSEXE), 0) << "not a module command";
  EXPECT_TRUE(responder.boxes.empty());
}

// No script is installed here, so NMK.COM does not exist and the start itself fails.
TEST_F(BuildCtlTest, AToolThatCannotStartSetsNoFlagAndSaysSo) {
  EXPECT_EQ(COMPILE(CMD_BUILD_SIMFUNC), 0);
  EXPECT_EQ(ISDLLSIMCODE(), 0);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_NE(responder.boxes[0].text.find("NMK.COM"), std::string::npos);
}

// What counts as the same target is the product file, not the command: BLMSIM and SIMFUNC both
// make LAY.DLL and exclude each other, while DOSEXE makes LAY.EXE and may run beside them.
TEST_F(BuildCtlTest, ASecondBuildOfARunningTargetIsRefused) {
  // exec: the run is the sleep itself, so ending the run leaves no orphan behind that would keep
  // the test's output open until it wakes.
  Tool("exec sleep 30");
  ASSERT_EQ(COMPILE(CMD_BUILD_BLMSIM), 1);
  // Saved now because the next successful start replaces the id that LastMakeProgram returns.
  platform::ProgramId first = LastMakeProgram();
  EXPECT_EQ(MAKEWINDLL("LAY", CMD_BUILD_SIMFUNC), 0) << "the same LAY.DLL";
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 346");
  EXPECT_NE(responder.boxes[0].text.find(dir + "LAY.DLL"), std::string::npos);
  EXPECT_EQ(MAKEDOSEXE("LAY", CMD_BUILD_DOSEXE), 1) << "another product";
  ::kill(static_cast<pid_t>(LastMakeProgram()), SIGTERM);
  // A run ended by a signal reports 128 plus the signal number, as a shell does: 128 + 15 = 143
  // for SIGTERM.
  EXPECT_EQ(WaitMakeRun(LastMakeProgram()), 128 + SIGTERM);
  ::kill(static_cast<pid_t>(first), SIGTERM);
  EXPECT_EQ(WaitMakeRun(first), 128 + SIGTERM);
  Tool("exit 0");
  EXPECT_EQ(MAKEWINDLL("LAY", CMD_BUILD_SIMFUNC), 1) << "the first run has ended";
  EXPECT_EQ(WaitMakeRun(LastMakeProgram()), 0);
  // Box 0 is the refusal. Boxes 1 and 2 follow the order in which the runs were waited for, first
  // LAY.EXE, then LAY.DLL. The last, successful run adds none.
  ASSERT_EQ(responder.boxes.size(), 3u) << "the two ended runs were told";
  EXPECT_EQ(responder.boxes[1].caption, "ZEDRIX  - 345");
  EXPECT_NE(responder.boxes[1].text.find(dir + "LAY.EXE"), std::string::npos);
  EXPECT_NE(responder.boxes[2].text.find(dir + "LAY.DLL"), std::string::npos);
}

// Whether the process is a zombie: ended and never collected by the program that started it.
bool IsZombie(platform::ProgramId id) {
  std::ifstream stat("/proc/" + std::to_string(id) + "/stat");
  std::string text;
  std::getline(stat, text);
  // The line reads "123 (NMK.COM) Z ...", and the name may itself contain brackets or blanks, so
  // the search is for the last bracket. Here it stands at index 12 and the state letter at 14. For
  // a collected process the file is gone, the text stays empty and the answer is false.
  size_t close = text.rfind(')');
  return close != std::string::npos && close + 2 < text.size() && text[close + 2] == 'Z';
}

// The program does not wait for a make run; the platform watches it from the event loop. When it
// ends it is collected (no zombie) and its product is named in the status text.
TEST_F(BuildCtlTest, AWatchedRunIsCollectedWhenItEndsAndItsProductShown) {
  platform::EnsureGuiApplicationForTests();
  // The hook has to be in place before COMPILE, since the watch belongs to the run being started.
  buildHooks.watchProgram = platform::WatchProgram;
  SetBuildCtlHooks(buildHooks);
  Tool("exit 0");
  ASSERT_EQ(COMPILE(CMD_BUILD_BLMSIM), 1);
  platform::ProgramId id = LastMakeProgram();
  // The event loop has not run yet, so the end of the run cannot have been reported, however
  // quickly the script finished.
  EXPECT_EQ(shown, std::vector<std::string>{"LAY.DLL wird erzeugt ..."});
  ASSERT_TRUE(platform::RunEventsUntil([&] { return shown.size() == 2; }));
  EXPECT_EQ(shown.back(), "LAY.DLL erzeugt");
  EXPECT_FALSE(IsZombie(id));
  EXPECT_EQ(platform::WatchedPrograms(), 0u);
  // Reporting the end also drops the record of the run, so its id now yields an empty product.
  EXPECT_EQ(MakeRunOf(id).product, "") << "told once and forgotten";
  EXPECT_TRUE(responder.boxes.empty());
}

// A front end that waits (tessel-cli) collects the run too, and tells it the same way.
TEST_F(BuildCtlTest, AWaitedRunLeavesNoZombie) {
  Tool("exit 0");
  ASSERT_EQ(COMPILE(CMD_BUILD_HOSTSIM), 1);
  platform::ProgramId id = LastMakeProgram();
  // Read before the wait, because waiting reports the run and removes its record.
  EXPECT_EQ(MakeRunOf(id).errorFile, dir + "error.dat");
  EXPECT_EQ(WaitMakeRun(id), 0);
  EXPECT_FALSE(IsZombie(id));
  EXPECT_EQ(shown.back(), "LAY.DLL erzeugt");
  // Waiting twice is harmless: an id without a record gives -1.
  EXPECT_EQ(WaitMakeRun(id), -1) << "no longer a run of ours";
}

// A failed run is told in a box: the error file's last line when it speaks of this run's
// product, else the product and the status; the status text no longer says it is being made.
TEST_F(BuildCtlTest, AFailedRunIsToldWithTheLastLineOfTheErrorFile) {
  struct Case {
    const char* what;
    const char* script;
    const char* shows;
  };
  // In the first script $3 is the Sim= argument, and cutting its prefix and adding .DLL gives the
  // product path. Its output ends in an empty line, so the last line with text must be found. The
  // second file ends with a line about OTHER.DLL, so the box falls back to product and status. The
  // third has no file and shows status 3.
  const Case cases[] = {
      {"this run's line",
       "p=\"${3#Sim=}.DLL\"; printf 'NMK: building %s\\ncc: oops\\nNMK: %s not built: unresolved symbol X_BLM\\n\\n' "
       "\"$p\" \"$p\" > \"$(dirname \"$0\")/error.dat\"; exit 1",
       "LAY.DLL not built: unresolved symbol X_BLM"},
      {"another run's line", "printf 'NMK: built /else/OTHER.DLL\\n' > \"$(dirname \"$0\")/error.dat\"; exit 1",
       "LAY.DLL\n(NMK.COM: Status 1)"},
      {"no error file", "rm -f \"$(dirname \"$0\")/error.dat\"; exit 3", "LAY.DLL\n(NMK.COM: Status 3)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases share one fixture, so messages of the previous case must go before boxes and texts
    // are counted.
    responder.boxes.clear();
    shown.clear();
    Tool(c.script);
    ASSERT_EQ(COMPILE(CMD_BUILD_BLMSIM), 1);
    EXPECT_NE(WaitMakeRun(LastMakeProgram()), 0);
    ASSERT_EQ(responder.boxes.size(), 1u);
    EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 345");
    EXPECT_NE(responder.boxes[0].text.find(c.shows), std::string::npos) << responder.boxes[0].text;
    EXPECT_NE(responder.boxes[0].text.find("error.dat"), std::string::npos);
    EXPECT_EQ(shown, (std::vector<std::string>{"LAY.DLL wird erzeugt ...", ""}));
  }
}

// Translation and both build entries check the name themselves. The name with quote and semicolon
// is refused with message 12, TMPFILE0 with message 16.
TEST_F(BuildCtlTest, ADocumentNameThatBreaksTheRulesIsNeitherTranslatedNorBuilt) {
  Tool("touch \"$(dirname \"$0\")/started\"");
  SETLOADFILENAME("A\";B", 0);
  EXPECT_EQ(TRANSLATE(), 0);
  EXPECT_EQ(MAKEWINDLL("A\";B", CMD_BUILD_BLMSIM), 0);
  EXPECT_EQ(MAKEMAKROOBJ("TMPFILE0", CMD_BUILD_BLMSIM), 0);
  ASSERT_EQ(responder.boxes.size(), 3u);
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 12");
  EXPECT_NE(responder.boxes[0].text.find("A\";B"), std::string::npos);
  EXPECT_EQ(responder.boxes[2].caption, "ZEDRIX  - 16");
  EXPECT_TRUE(defaultSets.empty());
  // The script would have created a file named started, and a translation its own output. A
  // directory holding just NMK.COM rules out both.
  EXPECT_EQ(platform::ListDirectory(dir), std::vector<std::string>{"NMK.COM"});
}

TEST_F(BuildCtlTest, AMacroIsTranslatedIntoItsOwnFilesAndBuiltWithTheMacroMakeFile) {
  Tool("for a in \"$@\"; do printf '[%s]' \"$a\"; done > \"$(dirname \"$0\")/args\"");
  testdraw::DrawingBuilder makro;
  testdraw::TwoInputMakro(makro);
  BuildCtlHooks b = buildHooks;
  // The other hooks stay as the fixture set them, so default sets are still counted while the
  // translator now reads the macro.
  b.getLayout = [&makro](Layout& l) { l = makro.layout; };
  SetBuildCtlHooks(b);
  Layout copy = makro.layout;
  SETLAYOUT(copy);
  INIT_FILENEW();
  SETKINDOFFILE(1);
  SETLOADFILENAME("SUMME", 1);
  FIND_SIMFILES(SETKINDOFFILE(0));
  EXPECT_EQ(TRANSLATE(), 1);
  EXPECT_EQ(defaultSets, std::vector<std::string>{dir + "SUMME"});
  for (const char* ext : {".MC", ".MST", ".MSG", ".MPR"})
    EXPECT_TRUE(platform::FileExists(dir + "SUMME" + ext)) << ext;
  // An unchanged document is translated under its own name; the TMPFILE1 names are for changed
  // ones.
  EXPECT_FALSE(platform::FileExists(dir + "TMPFILE1.LC"));
  EXPECT_EQ(GETCFILE(), 1);

  struct Case {
    int id;
    const char* makefile;
  };
  for (Case c : {Case{CMD_BUILD_BLMSIM, "makboj.nmk"}, Case{CMD_BUILD_DOSEXE, "makdoj.nmk"},
                 Case{CMD_BUILD_SIMFUNC, "makfoj.nmk"}, Case{CMD_BUILD_HOSTSIM, "makfoj.nmk"},
                 Case{CMD_BUILD_TARGO, "makeoj.nmk"}}) {
    SCOPED_TRACE(c.makefile);
    // Set to 1 before each build so that clearing it can be seen: the three commands run through
    // COMPILE leave 0, the two run through DOSCOMPILE do not touch it.
    SETDLLSIMCODE(1);
    int started = c.id == CMD_BUILD_DOSEXE || c.id == CMD_BUILD_TARGO ? DOSCOMPILE(c.id) : COMPILE(c.id);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(WaitMakeRun(LastMakeProgram()), 0);
    // The script overwrites args on each run, so this is the command line of the build just waited
    // for.
    EXPECT_EQ(platform::ReadWholeFile(dir + "args").value_or(""),
              "[/X][error.dat][Mak=" + dir + "SUMME][/F][" + c.makefile + "]");
    // A macro's object is no simulation module of the open document.
    EXPECT_EQ(ISDLLSIMCODE(), c.id == CMD_BUILD_DOSEXE || c.id == CMD_BUILD_TARGO ? 1 : 0);
  }
  EXPECT_EQ(defaultSets.size(), 1u) << "translated once";
  EXPECT_TRUE(responder.boxes.empty());
}

TEST_F(BuildCtlTest, AFailingTranslationStartsNothing) {
  Tool("exit 0");
  drawing.Block(50, "PT1", 1, 1);  // a model fed by nothing
  Layout copy = drawing.layout;
  SETLAYOUT(copy);
  // The result 2 means that the translation ran and failed. A refusal before it starts, for a bad
  // name or work names held elsewhere, gives 0, and success gives 1.
  EXPECT_EQ(TRANSLATE(), 2);
  EXPECT_EQ(ISTRANSLATED(), 0);
  // The tool would have succeeded, so the 0 comes from the failed translation that COMPILE tries
  // first.
  EXPECT_EQ(COMPILE(CMD_BUILD_BLMSIM), 0);
  EXPECT_EQ(ISDLLSIMCODE(), 0);
}

// The work files of translations as document management and the make tool meet them: the
// default set lists the identifiers of the drawing's blocks, and fits a drawing when they agree.
class WorkFileSequenceTest : public BuildCtlTest {
 public:
  void SetUp() override {
    // The base comes first because it creates the directory and the work file hooks. The build
    // hooks are then replaced as a whole, so defaultSets and shown stay empty in these tests.
    BuildCtlTest::SetUp();
    BuildCtlHooks b;
    // Looks at current when called, so moving that pointer is enough to give the next translation
    // another drawing.
    b.getLayout = [this](Layout& l) { l = current->layout; };
    b.defParFile = [](const std::string&, bool, const Layout& l, std::string& bytes) {
      bytes = Ids(l);
      return 1;
    };
    b.defParFileFits = [](const std::string& path, const Layout& l) {
      // A missing file reads as "?", which no list of ids can equal. An empty fallback would match
      // a drawing without blocks.
      return platform::ReadWholeFile(path).value_or("?") == Ids(l);
    };
    SetBuildCtlHooks(b);
    full.Block(10, "SPRUNG", 0, 1);
    full.Block(20, "PT1", 1, 1);
    full.Block(30, "IP_DAU", 1, 0);
    full.Line(40, 11, 21);
    full.Line(41, 22, 31);
    cut.Block(10, "SPRUNG", 0, 1);
    cut.Block(30, "IP_DAU", 1, 0);
    cut.Line(40, 11, 31);
    open("LAY");
  }
  void TearDown() override {
    // The work names are given up while their directory still exists; the base then deletes the
    // files and the directory.
    ReleaseWorkNames(dir);
    BuildCtlTest::TearDown();
  }
  static std::string Ids(const Layout& l) {
    std::string s;
    for (ModelStruct* m = l.hModelFirst; m; m = m->hNext) s += std::to_string(m->info.ID) + ",";
    return s;
  }
  void open(const std::string& name) {
    // Opening goes back to the full drawing, so a test that wants another one must set current
    // after this call.
    current = &full;
    INIT_FILENEW();
    SETKINDOFFILE(1);
    SETLOADFILENAME(name, 0);
    FIND_SIMFILES(SETKINDOFFILE(0));
  }
  // Deleting block 20 in the editor.
  void deleteBlock() {
    current = &cut;
    // With this mark the next translation writes to TMPFILE1 and leaves the files named after the
    // document alone.
    SETCHANGEC(1);
    SETTEMPPARCHANGE(1);
  }
  std::string read(const std::string& name) { return platform::ReadWholeFile(dir + name).value_or("<none>"); }
  testdraw::DrawingBuilder full, cut;
  testdraw::DrawingBuilder* current = &full;
};

TEST_F(WorkFileSequenceTest, TheDefaultSetBesideTheTablesFitsThemAndTheSavedFilesWaitForSaving) {
  ASSERT_EQ(TRANSLATE(), 1);
  EXPECT_EQ(read("LAY.LPR"), "10,20,30,");
  // Remembered to show that translating the changed drawing does not rewrite the saved source.
  std::string savedSource = read("LAY.LC");

  // A changed drawing's default set is a work file: the saved document's files stay.
  deleteBlock();
  ASSERT_EQ(TRANSLATE(), 1);
  EXPECT_EQ(read("TMPFILE1.LPR"), "10,30,");
  EXPECT_EQ(read("LAY.LPR"), "10,20,30,");
  EXPECT_EQ(read("LAY.LC"), savedSource);

  // Left without saving, opened again: the saved files still fit the saved drawing.
  DELWORKFILES();
  EXPECT_EQ(read("TMPFILE1.LPR"), "<none>");
  open("LAY");
  ASSERT_EQ(TRANSLATE(), 1);
  EXPECT_EQ(read("LAY.LPR"), "10,20,30,");

  // A set left behind that does not fit is made anew with the tables.
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "LAY.LPR", "10,"));
  open("LAY");
  ASSERT_EQ(TRANSLATE(), 1);
  EXPECT_EQ(read("LAY.LPR"), "10,20,30,");

  // An edit that leaves the blocks as they are: the saved set goes along under the work name.
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "LAY.LPR", "10,20,30,"));
  // The drawing is still the full one, so the saved set fits and its content appears unchanged
  // under the work name.
  SETCHANGEC(1);
  ASSERT_EQ(TRANSLATE(), 1);
  EXPECT_EQ(read("TMPFILE1.LPR"), "10,20,30,");
  EXPECT_TRUE(responder.boxes.empty());
}

TEST_F(WorkFileSequenceTest, EveryBuildOfAChangedDrawingFindsItsParameterSet) {
  // The script looks for the set and the .LSG file beside the Sim= base and appends one line per
  // run. Without a ParFileExt argument, as for BLMSIM, it looks for .LPR.
  Tool("for a in \"$@\"; do case \"$a\" in Sim=*) s=\"${a#Sim=}\";; ParFileExt=*) x=\"${a#ParFileExt=}\";; esac; done\n"
       "if [ -f \"$s${x:-.LPR}\" ] && [ -f \"$s.LSG\" ]; then r=found; else r=missing; fi\n"
       "echo \"$r $(basename \"$s\")\" >> \"$(dirname \"$0\")/builds\"");
  deleteBlock();
  for (int id : {CMD_BUILD_BLMSIM, CMD_BUILD_DOSEXE, CMD_BUILD_SIMFUNC, CMD_BUILD_HOSTSIM, CMD_BUILD_TARGO}) {
    SCOPED_TRACE(id);
    int started = id == CMD_BUILD_DOSEXE || id == CMD_BUILD_TARGO ? DOSCOMPILE(id) : COMPILE(id);
    ASSERT_EQ(started, 1);
    // This collects the process without going through WaitMakeRun. The following builds of the
    // same DLL must start all the same, so an ended run may not keep its product blocked.
    EXPECT_EQ(platform::WaitProgram(LastMakeProgram()), 0);
  }
  SAVENEWFILE(dir, "LAY", 0);
  SETLOADFILENAME("LAY", 0);
  ASSERT_EQ(COMPILE(CMD_BUILD_SIMFUNC), 1);
  EXPECT_EQ(platform::WaitProgram(LastMakeProgram()), 0);
  // Five lines come from the loop, before saving, and the sixth from the build after saving, which
  // finds the same kinds of file under LAY.
  EXPECT_EQ(read("builds"), "found TMPFILE1\nfound TMPFILE1\nfound TMPFILE1\nfound TMPFILE1\nfound TMPFILE1\nfound LAY\n");
  EXPECT_EQ(read("LAY.LPR"), "10,30,");
}

TEST_F(WorkFileSequenceTest, AFullDiskLeavesTheEarlierSetAsItWas) {
  ASSERT_EQ(TRANSLATE(), 1);
  // Names and contents are both compared, so a half-written file, a missing one and a temporary
  // one left behind would each show up.
  std::map<std::string, std::string> before;
  for (const std::string& n : platform::ListDirectory(dir)) before[n] = read(n);
  deleteBlock();
  open("LAY");
  // Must come after open, which has just set current back to the full drawing.
  current = &cut;  // the saved layout, changed outside and opened again
  // The limit applies to a child process, so the test itself can go on writing freely. What the
  // two share afterwards is the directory, and that is what gets compared.
  int rc = platform::InChildWithFileSizeLimit(64, [] { return TRANSLATE(); });
  EXPECT_EQ(rc, 2) << "the run fails with its message";
  std::map<std::string, std::string> after;
  for (const std::string& n : platform::ListDirectory(dir)) after[n] = read(n);
  EXPECT_EQ(after, before);
}

TEST_F(WorkFileSequenceTest, ATranslationWaitsWhileAnotherOneReplacesTheSameFiles) {
  platform::FileLock other = platform::FileLock::TryExclusive(WorkLockPath(dir + "LAY"));
  ASSERT_TRUE(other.held());
  // TRANSLATE gives 0, 1 or 2 in these tests, so -9 means that the thread has not finished. It is
  // atomic because both threads use it.
  std::atomic<int> result{-9};
  std::thread run([&] { result = TRANSLATE(); });
  // The pause only gives the run its chance to go wrong: while the other holds the layout's
  // files, none of them may appear.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(result.load(), -9);
  EXPECT_EQ(read("LAY.LC"), "<none>");
  // The release must come before the join: the thread is waiting for this lock, and joining first
  // would never return.
  other.release();
  run.join();
  EXPECT_EQ(result.load(), 1);
  EXPECT_EQ(read("LAY.LPR"), "10,20,30,");
  for (const std::string& n : platform::ListDirectory(dir)) EXPECT_EQ(n.find(".tmp"), std::string::npos) << n;
}

TEST_F(WorkFileSequenceTest, WorkNamesHeldByAnotherInstanceAreLeftAlone) {
  // The other instance: its lock on the work names and its work files.
  platform::FileLock other = platform::FileLock::TryExclusive(WorkLockPath(dir + TMPFILE_NAME));
  ASSERT_TRUE(other.held());
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "TMPFILE1.LC", "other's"));
  ASSERT_TRUE(platform::WriteFileAtomically(dir + "TMPFILE1.LPR", "other's"));

  // A changed drawing needs the TMPFILE1 names, which brings the translation up against the
  // foreign lock.
  deleteBlock();
  EXPECT_EQ(TRANSLATE(), 0);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 341");
  EXPECT_NE(responder.boxes[0].text.find(dir), std::string::npos);
  EXPECT_EQ(COMPILE(CMD_BUILD_BLMSIM), 0);
  // Without the lock, saving must not take over the foreign files as NEU, and the deletion after
  // it must not remove them.
  SAVENEWFILE(dir, "NEU", 1);
  DELWORKFILES();
  EXPECT_EQ(read("TMPFILE1.LC"), "other's");
  EXPECT_EQ(read("TMPFILE1.LPR"), "other's");
  EXPECT_EQ(read("NEU.LC"), "<none>");

  // Once the other instance has ended, this one takes the names over.
  other.release();
  responder.boxes.clear();
  // With the lock free, the translation takes the names and replaces the files the other instance
  // left.
  EXPECT_EQ(TRANSLATE(), 1);
  EXPECT_EQ(read("TMPFILE1.LPR"), "10,30,");
  EXPECT_TRUE(OwnsWorkNames(dir));
  // Deleting the work files also gives the names back, so another instance can take them.
  DELWORKFILES();
  EXPECT_FALSE(OwnsWorkNames(dir));
}

}  // namespace
