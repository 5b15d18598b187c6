/*
 * Checks the file name rules and the file dialog against a real directory tree that is rebuilt for
 * each test. The name rules are tested by calling ResolveFileName, CHANGEEXTENSION and
 * ISEXISTINGFILE directly, mostly from tables of cases. The dialog tests register a callback with
 * a ScriptedResponder, which has to be in place before GETFILEPATH opens the dialog. The callback
 * plays the user: it types, picks and presses buttons, then ends the dialog. After GETFILEPATH
 * returns, the test compares its return code, the resulting path and the message boxes that the
 * responder collected.
 */
#include "documents/filedlg.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/testsupport/scripted_responder.h"

namespace fs = std::filesystem;
using platform::ModalDialog;

namespace {

// A small directory tree: two layouts (one named in lower case), a macro, two subdirectories.
class FileDialogTest : public ::testing::Test {
 protected:
  // Runs before each test, so no test sees files or directories left by another.
  void SetUp() override {
    // The process id keeps parallel test processes apart, and the test name keeps tests within one
    // process apart.
    root_ = fs::temp_directory_path() / ("filedlg_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed skips TearDown, and process ids get reused, so an old tree may still
    // be here and would add entries to the expected lists.
    fs::remove_all(root_);
    fs::create_directories(root_ / "sub");
    fs::create_directories(root_ / "LongDirectoryName");
    // The subdirectories must exist by now, because ofstream does not create them. Each temporary
    // stream closes at the end of its statement, so the files are complete before a test looks at
    // them.
    for (const char* name : {"EXIST.LAY", "lower.lay", "MACRO.MAK", "sub/INNER.LAY"}) std::ofstream(root_ / name) << "x";
    dir_ = root_.string();
  }
  void TearDown() override { fs::remove_all(root_); }

  // "@" in an expectation stands for the test directory.
  std::string At(const std::string& s) const {
    // Copies character by character, so "@/sub/new.mak" becomes the test directory followed by
    // "/sub/new.mak". The same expansion serves typed input and expected output.
    std::string out;
    for (char c : s) {
      if (c == '@') out += dir_;
      else out += c;
    }
    return out;
  }

  fs::path root_;
  // Holds root_ as text without a trailing slash; tests that need one append it.
  std::string dir_;
};

// One call of ResolveFileName: what goes in, and what must come back in the return value, the
// error and the rewritten text.
struct ResolveCase {
  const char* typed;
  // Selects what the dialog lists and supplies the extension when the typed name has none.
  const char* pattern;
  // 1 is an existing file, 2 a name that does not exist yet, 0 a directory or pattern to show, and
  // -1 a refusal.
  int result;
  // Nonzero exactly in the cases where result is -1.
  int error;
  // The text after the call. Accepted input comes back as a full path. A refused name comes back
  // as typed, without its directory part; a missing directory is reported with the whole input.
  const char* text;
};

TEST_F(FileDialogTest, ResolveFileNameAppliesTheNameRules) {
  // As an example, "abcdefghijk" with "*.LAY" has no extension and so takes LAY, its base is cut
  // to the 8 characters ABCDEFGH, and as no such file exists the result is 2. "LOWER" becomes
  // LOWER.LAY, which matches the entry lower.lay without regard to case, so the result is 1 and
  // the text takes the spelling found on disk.
  const ResolveCase cases[] = {
      // blanks removed, upper case, in the dialog's directory
      {"my file.lay", "*.LAY", 2, 0, "@/MYFILE.LAY"},
      {" new . lay ", "*.LAY", 2, 0, "@/NEW.LAY"},
      // 8 characters of base name, 3 of extension; a missing extension is the pattern's
      {"abcdefghijk.lay", "*.LAY", 2, 0, "@/ABCDEFGH.LAY"},
      {"abcdefghijk", "*.LAY", 2, 0, "@/ABCDEFGH.LAY"},
      {"name", "*.MAK", 2, 0, "@/NAME.MAK"},
      {"name.layout", "*.MAK", 2, 0, "@/NAME.LAY"},
      // existing files, also one whose entry differs only in case
      {"exist.lay", "*.LAY", 1, 0, "@/EXIST.LAY"},
      {"LOWER", "*.LAY", 1, 0, "@/lower.lay"},
      {"sub/inner.lay", "*.LAY", 1, 0, "@/sub/INNER.LAY"},
      {"@/sub/new.mak", "*.LAY", 2, 0, "@/sub/NEW.MAK"},
      // the translator's work files, in any case and with any extension
      {"tmpfile1", "*.LAY", -1, 16, "tmpfile1.LAY"},
      {"TMPFILE0.MAK", "*.LAY", -1, 16, "TMPFILE0.MAK"},
      {"TmpFile1.xyz", "*.MAK", -1, 16, "TmpFile1.xyz"},
      {"sub/tmpfile0.lay", "*.LAY", -1, 16, "tmpfile0.lay"},
      {"tmpfile1.lay.", "*.LAY", -1, 16, "tmpfile1."},
      // the make files' names are refused for macros only
      {"nmakemak.mak", "*.LAY", -1, 17, "nmakemak.mak"},
      {"SIMDLL.MAK", "*.LAY", -1, 17, "SIMDLL.MAK"},
      {"simdll", "*.MAK", -1, 17, "simdll.MAK"},
      {"SIMDLL.LAY", "*.LAY", 2, 0, "@/SIMDLL.LAY"},
      {"nmakemak", "*.LAY", 2, 0, "@/NMAKEMAK.LAY"},
      // forbidden characters: the message shows the name part with the default extension
      {"a+b", "*.LAY", -1, 12, "a+b.LAY"},
      {"sub/a|b", "*.MAK", -1, 12, "a|b.MAK"},
      {"a<b.lay", "*.LAY", -1, 12, "a<b.lay"},
      {"a>b", "*.LAY", -1, 12, "a>b.LAY"},
      {"a[b", "*.LAY", -1, 12, "a[b.LAY"},
      {"a]b", "*.LAY", -1, 12, "a]b.LAY"},
      {"a=b", "*.LAY", -1, 12, "a=b.LAY"},
      {"a;b", "*.LAY", -1, 12, "a;b.LAY"},
      {"ab:c", "*.LAY", -1, 12, "ab:c.LAY"},
      {"a,b", "*.LAY", -1, 12, "a,b.LAY"},
      {"a\"b", "*.LAY", -1, 12, "a\"b.LAY"},
      {"a\\b", "*.LAY", -1, 12, "a\\b.LAY"},
      // names are typed in UTF-8 and stored in Windows-1252: characters are counted, never cut,
      // non-ASCII letters are upper-cased, and a character the code page lacks is refused
      {"abcdefgä", "*.LAY", 2, 0, "@/ABCDEFGÄ.LAY"},
      {"abcdefgäöü.lay", "*.LAY", 2, 0, "@/ABCDEFGÄ.LAY"},
      {"müller", "*.LAY", 2, 0, "@/MÜLLER.LAY"},
      {"x.läy", "*.LAY", 2, 0, "@/X.LÄY"},
      {"x.äöüß", "*.LAY", 2, 0, "@/X.ÄÖÜ"},
      {"€uro", "*.MAK", 2, 0, "@/€URO.MAK"},
      {"łódź", "*.LAY", -1, 12, "łódź.LAY"},
      {"日本", "*.LAY", -1, 12, "日本.LAY"},
      // directories move the dialog and show the pattern; directory names are not cut
      {"sub", "*.LAY", 0, 0, "@/sub/*.LAY"},
      {"sub/", "*.MAK", 0, 0, "@/sub/*.MAK"},
      {"sub/..", "*.LAY", 0, 0, "@/*.LAY"},
      {"LongDirectoryName", "*.LAY", 0, 0, "@/LongDirectoryName/*.LAY"},
      {"", "*.LAY", 0, 0, "@/*.LAY"},
      // patterns
      {"*.mak", "*.LAY", 0, 0, "@/*.mak"},
      {"sub/*", "*.LAY", 0, 0, "@/sub/*.LAY"},
      {"?x", "*.MAK", 0, 0, "@/?x.MAK"},
      {".lay", "*.LAY", 0, 0, "@/*.lay"},
      // a directory part that does not exist
      {"missing/x.lay", "*.LAY", -1, 3, "missing/x.lay"},
      {"@/missing/", "*.LAY", -1, 3, "@/missing/"},
      // there are no drives
      {"X:", "*.LAY", -1, 15, "X:"},
      {"c:foo.lay", "*.LAY", -1, 15, "C:"},
  };
  for (const ResolveCase& c : cases) {
    SCOPED_TRACE(c.typed);
    std::string text = At(c.typed);
    // Starts at a value no case expects, so the comparison with 0 proves that a successful call
    // also sets the error.
    int error = -7;
    int r = ResolveFileName(text, c.pattern, dir_, error);
    EXPECT_EQ(r, c.result) << c.typed;
    EXPECT_EQ(error, c.error) << c.typed;
    EXPECT_EQ(text, At(c.text)) << c.typed;
  }
}

// A parent step works whether or not the dialog's directory ends in a slash, and at the root it
// stays at the root instead of failing.
TEST_F(FileDialogTest, ResolveFileNameMovesUpFromTheDialogsDirectory) {
  std::string text = "..";
  int error = 0;
  EXPECT_EQ(ResolveFileName(text, "*.LAY", dir_ + "/sub", error), 0);
  EXPECT_EQ(text, dir_ + "/*.LAY");
  text = "../";
  EXPECT_EQ(ResolveFileName(text, "*.MAK", dir_ + "/sub/", error), 0);
  EXPECT_EQ(text, dir_ + "/*.MAK");
  text = "..";
  EXPECT_EQ(ResolveFileName(text, "*.LAY", "/", error), 0);
  EXPECT_EQ(text, "/*.LAY");
}

// Here the text is replaced by the missing directory itself, not by the typed name, so a message
// can show what is really absent.
TEST_F(FileDialogTest, ResolveFileNameRefusesAMissingDialogDirectory) {
  std::string text = "x.lay";
  int error = 0;
  EXPECT_EQ(ResolveFileName(text, "*.LAY", dir_ + "/gone", error), -1);
  EXPECT_EQ(error, 3);
  EXPECT_EQ(text, dir_ + "/gone");
}

// Only a dot after the last slash starts an extension. "/a.b/name" therefore gains ".LAY" and
// keeps its directory, while "/d/x.y.z" loses just ".z". With no dot, or with an empty path, the
// extension is appended.
TEST_F(FileDialogTest, ChangeExtensionWorksOnTheLastComponent) {
  const struct {
    const char* path;
    const char* ext;
    const char* expected;
  } cases[] = {
      {"/a/x.lay", ".MAK", "/a/x.MAK"},
      {"/a.b/name", ".LAY", "/a.b/name.LAY"},
      {"/d/x.y.z", ".MAK", "/d/x.y.MAK"},
      {"*.LAY", ".MAK", "*.MAK"},
      {"OHNENAME", ".BAK", "OHNENAME.BAK"},
      {"", ".LAY", ".LAY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string p = c.path;
    CHANGEEXTENSION(p, c.ext);
    EXPECT_EQ(p, c.expected) << c.path;
  }
}

// Unlike ResolveFileName, this check takes the name exactly as spelled, so "exist.lay" is not
// found beside EXIST.LAY. The test therefore needs a case-sensitive file system. Directories and
// the empty path count as no file.
TEST_F(FileDialogTest, IsExistingFileNeedsAReadableFile) {
  EXPECT_EQ(ISEXISTINGFILE(dir_ + "/EXIST.LAY"), 1);
  EXPECT_EQ(ISEXISTINGFILE(dir_ + "/exist.lay"), 0);
  EXPECT_EQ(ISEXISTINGFILE(dir_ + "/NONE.LAY"), 0);
  EXPECT_EQ(ISEXISTINGFILE(dir_ + "/sub"), 0);
  EXPECT_EQ(ISEXISTINGFILE(""), 0);
}

// --- the dialog, driven headless ---

struct OpeningCase {
  // How the dialog must look when it opens for one kind, before the user does anything.
  int kind;
  const char* proposed;
  const char* title;
  bool layoutShown, makroShown, infoShown;
  bool makroChecked;
  // Compared only when infoShown is true.
  bool infoEnabled;
  std::vector<std::string> files;
};

TEST_F(FileDialogTest, OpeningFollowsTheKind) {
  const OpeningCase cases[] = {
      {FILEDLG_OPEN, "*.LAY", "Datei öffnen...", true, true, true, false, false, {"EXIST.LAY", "lower.lay"}},
      {FILEDLG_SAVE_LAYOUT, "OHNENAME.LAY", "Layout speichern unter...", true, false, false, false, false,
       {"EXIST.LAY", "lower.lay"}},
      {FILEDLG_SAVE_MAKRO, "OHNENAME.MAK", "Makro speichern unter...", false, true, true, true, true, {"MACRO.MAK"}},
      {FILEDLG_DELETE, "*.LAY", "Datei löschen...", true, true, true, false, false, {"EXIST.LAY", "lower.lay"}},
      {FILEDLG_INSERT_MAKRO, "*.MAK", "Makro einfügen in Layout...", false, true, true, true, true, {"MACRO.MAK"}},
  };
  for (const OpeningCase& c : cases) {
    SCOPED_TRACE(c.title);
    platform::ScriptedResponder responder;
    // The expectations inside the callback would be skipped unnoticed if no dialog opened; this
    // flag turns that into a failure.
    bool ran = false;
    responder.onDialog([&](ModalDialog& d) {
      ran = true;
      const platform::DialogDescription& desc = d.description();
      EXPECT_EQ(desc.name, "350");
      EXPECT_EQ(desc.caption, c.title);
      // A control that does not belong to the kind is left out of the description altogether, so
      // its lookup gives null.
      EXPECT_EQ(desc.item(ID_FORMAT_LAYOUT) != nullptr, c.layoutShown) << c.kind;
      EXPECT_EQ(desc.item(ID_FORMAT_MAKRO) != nullptr, c.makroShown) << c.kind;
      EXPECT_EQ(desc.item(ID_MAKROINFO) != nullptr, c.infoShown) << c.kind;
      EXPECT_EQ(d.checked(ID_FORMAT_MAKRO), c.makroChecked) << c.kind;
      // Holds even for the kinds that show just one of the two buttons: the checked state still
      // tells which format is in force.
      EXPECT_EQ(d.checked(ID_FORMAT_LAYOUT), !c.makroChecked) << c.kind;
      if (c.infoShown) {
        EXPECT_EQ(d.enabled(ID_MAKROINFO), c.infoEnabled) << c.kind;
      }
      EXPECT_EQ(d.itemText(ID_FILENAME), c.proposed);
      EXPECT_EQ(d.itemText(ID_DIRECTORY), dir_);
      EXPECT_EQ(d.textLimit(ID_FILENAME), kFileNameMax);
      EXPECT_EQ(d.focus(), ID_FILENAME);
      // The list follows the format's pattern even when the proposal is a plain name such as
      // OHNENAME.LAY, and it matches without regard to case, which is why lower.lay appears.
      EXPECT_EQ(d.listItems(ID_FILELIST), c.files) << c.kind;
      EXPECT_EQ(d.listItems(ID_DIRLIST), (std::vector<std::string>{"..", "LongDirectoryName", "sub"}));
      EXPECT_TRUE(d.enabled(platform::BUTTON_OK));
      d.command(platform::BUTTON_CANCEL);
    });
    std::string result;
    // The directory goes in with a trailing slash, is displayed without it, and comes back with it
    // after Cancel.
    EXPECT_EQ(GETFILEPATH(nullptr, result, dir_ + "/", c.kind, c.proposed), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(result, dir_ + "/");
    EXPECT_TRUE(responder.boxes.empty());
  }
}

// OK passes the typed name through the name rules, and their 1 or 2 becomes the return value of
// GETFILEPATH. "new file" loses its blank, gets the extension LAY and returns 2 because
// NEWFILE.LAY does not exist.
TEST_F(FileDialogTest, OkReturnsExistingAndNewFilesInUpperCase) {
  const struct {
    const char* typed;
    int result;
    const char* path;
  } cases[] = {
      {"exist.lay", 1, "@/EXIST.LAY"},
      {"new file", 2, "@/NEWFILE.LAY"},
      {"sub/inner", 1, "@/sub/INNER.LAY"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    platform::ScriptedResponder responder;
    responder.onDialog([&](ModalDialog& d) {
      d.typeText(ID_FILENAME, c.typed);
      d.command(platform::BUTTON_OK);
      EXPECT_TRUE(d.ended());
    });
    std::string result;
    EXPECT_EQ(GETFILEPATH(nullptr, result, dir_, FILEDLG_OPEN, "*.LAY"), c.result) << c.typed;
    EXPECT_EQ(result, At(c.path));
  }
}

// A refusal shows one message box and leaves the dialog open for another try. The caption ends in
// the error number that ResolveFileName reports for the same input.
TEST_F(FileDialogTest, RefusedNamesShowTheirMessageAndTheDialogStays) {
  const struct {
    const char* typed;
    const char* caption;
    const char* shown;
  } cases[] = {
      {"a+b", "ZEDRIX  - 12", "a+b.LAY"},
      {"TMPFILE1.MAK", "ZEDRIX  - 16", "TMPFILE1.MAK"},
      {"simdll.mak", "ZEDRIX  - 17", "simdll.mak"},
      {"nowhere/x", "ZEDRIX  - 3", "nowhere/x"},
      {"Q:", "ZEDRIX  - 15", "Q:"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    platform::ScriptedResponder responder;
    responder.onDialog([&](ModalDialog& d) {
      d.typeText(ID_FILENAME, c.typed);
      d.command(platform::BUTTON_OK);
      EXPECT_FALSE(d.ended()) << c.typed;
      // The refused OK did not end the dialog, so the script has to leave it itself.
      d.command(platform::BUTTON_CANCEL);
    });
    std::string result;
    EXPECT_EQ(GETFILEPATH(nullptr, result, dir_, FILEDLG_SAVE_LAYOUT, "OHNENAME.LAY"), 0);
    // Stops the test here on a wrong count, because the lines below index the first box.
    ASSERT_EQ(responder.boxes.size(), 1u) << c.typed;
    EXPECT_EQ(responder.boxes[0].caption, c.caption);
    EXPECT_NE(responder.boxes[0].text.find(c.shown), std::string::npos) << responder.boxes[0].text;
    // The message shows the name as the user knows it, without the dialog's directory in front.
    EXPECT_EQ(responder.boxes[0].text.find(dir_), std::string::npos) << responder.boxes[0].text;
  }
}

TEST_F(FileDialogTest, NavigatingMovesTheDialogAndCancelReportsWhereItWas) {
  platform::ScriptedResponder responder;
  responder.onDialog([&](ModalDialog& d) {
    // Picking a directory puts it with the pattern into the name field; a double click goes there.
    auto& dirs = d.listItems(ID_DIRLIST);
    // The list is sorted with ".." first, but searching for the entry keeps the script independent
    // of its position.
    int sub = static_cast<int>(std::find(dirs.begin(), dirs.end(), "sub") - dirs.begin());
    d.selectListItem(ID_DIRLIST, sub);
    EXPECT_EQ(d.itemText(ID_FILENAME), "sub/*.LAY");
    // A command from the list itself stands for the double click. It acts on the name field filled
    // by the selection, so the selection has to come first.
    d.command(ID_DIRLIST);
    EXPECT_FALSE(d.ended());
    EXPECT_EQ(d.itemText(ID_DIRECTORY), dir_ + "/sub");
    EXPECT_EQ(d.itemText(ID_FILENAME), "*.LAY");
    EXPECT_EQ(d.listItems(ID_FILELIST), std::vector<std::string>{"INNER.LAY"});
    // The entry for the parent remains even where there are no subdirectories.
    EXPECT_EQ(d.listItems(ID_DIRLIST), std::vector<std::string>{".."});
    // Typed "..", then a typed directory with a trailing slash.
    d.typeText(ID_FILENAME, "..");
    d.command(platform::BUTTON_OK);
    EXPECT_EQ(d.itemText(ID_DIRECTORY), dir_);
    d.typeText(ID_FILENAME, "LongDirectoryName/");
    d.command(platform::BUTTON_OK);
    EXPECT_EQ(d.itemText(ID_DIRECTORY), dir_ + "/LongDirectoryName");
    EXPECT_EQ(d.itemText(ID_FILENAME), "*.LAY");
    // Escape acts like Cancel: the result is 0 and the path is the directory reached last, not the
    // one the dialog started in.
    d.escape();
  });
  std::string result;
  EXPECT_EQ(GETFILEPATH(nullptr, result, dir_, FILEDLG_OPEN, "*.LAY"), 0);
  EXPECT_EQ(result, dir_ + "/LongDirectoryName/");
  EXPECT_TRUE(responder.boxes.empty());
}

// Each selection overwrites the name field, so the double click takes the later pick, EXIST.LAY,
// and returns 1 for an existing file.
TEST_F(FileDialogTest, PickingAFileFillsTheNameAndADoubleClickChoosesIt) {
  platform::ScriptedResponder responder;
  responder.onDialog([&](ModalDialog& d) {
    d.selectListItem(ID_FILELIST, 1);
    EXPECT_EQ(d.itemText(ID_FILENAME), "lower.lay");
    d.selectListItem(ID_FILELIST, 0);
    EXPECT_EQ(d.itemText(ID_FILENAME), "EXIST.LAY");
    d.command(ID_FILELIST);
  });
  std::string result;
  EXPECT_EQ(GETFILEPATH(nullptr, result, dir_, FILEDLG_DELETE, "*.LAY"), 1);
  EXPECT_EQ(result, dir_ + "/EXIST.LAY");
}

TEST_F(FileDialogTest, FormatButtonsSwitchPatternAndExtension) {
  platform::ScriptedResponder responder;
  responder.onDialog([&](ModalDialog& d) {
    d.typeText(ID_FILENAME, "plan");
    d.command(ID_FORMAT_MAKRO);
    EXPECT_TRUE(d.checked(ID_FORMAT_MAKRO));
    EXPECT_FALSE(d.checked(ID_FORMAT_LAYOUT));
    EXPECT_EQ(d.itemText(ID_FILENAME), "plan.MAK");
    EXPECT_EQ(d.listItems(ID_FILELIST), std::vector<std::string>{"MACRO.MAK"});
    EXPECT_TRUE(d.enabled(ID_MAKROINFO));
    // The pattern the name rules use follows the button: a picked directory shows it.
    d.selectListItem(ID_DIRLIST, 0);
    EXPECT_EQ(d.itemText(ID_FILENAME), "../*.MAK");
    d.command(ID_FORMAT_LAYOUT);
    EXPECT_TRUE(d.checked(ID_FORMAT_LAYOUT));
    EXPECT_FALSE(d.checked(ID_FORMAT_MAKRO));
    EXPECT_EQ(d.itemText(ID_FILENAME), "../*.LAY");
    EXPECT_EQ(d.listItems(ID_FILELIST), (std::vector<std::string>{"EXIST.LAY", "lower.lay"}));
    EXPECT_FALSE(d.enabled(ID_MAKROINFO));
    // Typed again without an extension, to show that OK takes LAY from the button pressed last.
    d.typeText(ID_FILENAME, "plan");
    d.command(platform::BUTTON_OK);
  });
  std::string result;
  EXPECT_EQ(GETFILEPATH(nullptr, result, dir_, FILEDLG_OPEN, "*.LAY"), 2);
  EXPECT_EQ(result, dir_ + "/PLAN.LAY");
}

// ResolveFileName accepts an empty text and answers with the pattern, so the refusal of an empty
// name has to come from the dialog's buttons.
TEST_F(FileDialogTest, OkAndInfoNeedANonEmptyName) {
  platform::ScriptedResponder responder;
  responder.onDialog([&](ModalDialog& d) {
    EXPECT_TRUE(d.enabled(ID_MAKROINFO));
    d.typeText(ID_FILENAME, "");
    // The buttons are compared after the field has lost the focus, as happens when a user moves on
    // from it.
    d.focusLost(ID_FILENAME);
    EXPECT_FALSE(d.enabled(platform::BUTTON_OK));
    EXPECT_FALSE(d.enabled(ID_MAKROINFO));
    // Pressing the disabled button has no effect: the dialog stays and no box appears.
    d.command(platform::BUTTON_OK);
    EXPECT_FALSE(d.ended());
    // Filling the field from the list enables both buttons again, without any typing.
    d.selectListItem(ID_FILELIST, 0);
    EXPECT_TRUE(d.enabled(platform::BUTTON_OK));
    EXPECT_TRUE(d.enabled(ID_MAKROINFO));
    d.command(platform::BUTTON_CANCEL);
  });
  std::string result;
  EXPECT_EQ(GETFILEPATH(nullptr, result, dir_, FILEDLG_INSERT_MAKRO, "*.MAK"), 0);
  EXPECT_TRUE(responder.boxes.empty());
}

// Lives outside the test because RecordInfo is a plain function and cannot capture a local
// variable. The test clears it before use.
std::string g_infoPath;
void RecordInfo(platform::WindowHandle, const std::string& path) { g_infoPath = path; }

TEST_F(FileDialogTest, InfoShowsAnExistingMacroAndReportsTheRest) {
  // The hooks outlive a single dialog, so the ones in use are kept here and put back afterwards.
  const FileDialogHooks previous = FileDialogHooksInUse();
  SetFileDialogHooks({RecordInfo});
  g_infoPath.clear();
  platform::ScriptedResponder responder;
  responder.onDialog([&](ModalDialog& d) {
    d.typeText(ID_FILENAME, "macro");
    d.command(ID_MAKROINFO);
    EXPECT_EQ(g_infoPath, dir_ + "/MACRO.MAK");
    // Becomes ABSENT.MAK, which does not exist; info then shows a box with the full path instead
    // of calling the hook.
    d.typeText(ID_FILENAME, "absent");
    d.command(ID_MAKROINFO);
    d.typeText(ID_FILENAME, "sub");
    d.command(ID_MAKROINFO);  // a directory: nothing
    // Info does not navigate, whereas OK with the same text would move into sub.
    EXPECT_EQ(d.itemText(ID_DIRECTORY), dir_);
    d.typeText(ID_FILENAME, "x,y");
    d.command(ID_MAKROINFO);
    EXPECT_FALSE(d.ended());
    d.command(platform::BUTTON_CANCEL);
  });
  std::string result;
  GETFILEPATH(nullptr, result, dir_, FILEDLG_INSERT_MAKRO, "*.MAK");
  // Restored before the ASSERT below, which returns from the test on failure and would leave
  // RecordInfo installed for later tests.
  SetFileDialogHooks(previous);
  // Two boxes for four presses: the existing macro went to the hook, the directory gave nothing,
  // and the absent and the refused name gave one each.
  ASSERT_EQ(responder.boxes.size(), 2u);
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 2");
  EXPECT_NE(responder.boxes[0].text.find(dir_ + "/ABSENT.MAK"), std::string::npos);
  EXPECT_EQ(responder.boxes[1].caption, "ZEDRIX  - 12");
}

// The dialog still opens when its start directory is missing. The name field then carries the full
// path, so the wanted place stays visible and can be corrected.
TEST_F(FileDialogTest, AMissingStartDirectoryIsReportedAndProposedWhole) {
  platform::ScriptedResponder responder;
  std::string start = dir_ + "/gone/";
  responder.onDialog([&](ModalDialog& d) {
    EXPECT_EQ(d.itemText(ID_FILENAME), start + "OHNENAME.LAY");
    d.command(platform::BUTTON_CANCEL);
  });
  std::string result;
  EXPECT_EQ(GETFILEPATH(nullptr, result, start, FILEDLG_SAVE_LAYOUT, "OHNENAME.LAY"), 0);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX  - 3");
  // Which directory the dialog falls back to is left open; it just has to be given, with a
  // trailing slash.
  EXPECT_FALSE(result.empty());
  EXPECT_EQ(result.back(), '/');
}

// The dialog keeps its own current directory. The first OK moves it to sub, the second resolves
// "inner" there, and the working directory of the process must be the same before and after.
TEST_F(FileDialogTest, TheProcessDirectoryIsNeverChanged) {
  fs::path before = fs::current_path();
  platform::ScriptedResponder responder;
  responder.onDialog([&](ModalDialog& d) {
    d.typeText(ID_FILENAME, "sub");
    d.command(platform::BUTTON_OK);
    d.typeText(ID_FILENAME, "inner");
    d.command(platform::BUTTON_OK);
  });
  std::string result;
  EXPECT_EQ(GETFILEPATH(nullptr, result, dir_, FILEDLG_OPEN, "*.LAY"), 1);
  EXPECT_EQ(result, dir_ + "/sub/INNER.LAY");
  EXPECT_EQ(fs::current_path(), before);
}

}  // namespace
