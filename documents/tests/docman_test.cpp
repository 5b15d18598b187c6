// Document management on real files in a temporary directory: the file dialog is scripted, the
// message boxes are answered by the scripted responder.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "documents/docman.h"
#include "platform/paths.h"
#include "editor/datamod.h"
#include "editor/editcmds.h"
#include "editor/editmod.h"
#include "editor/layfile.h"
#include "platform/files.h"
#include "platform/progdir.h"
#include "platform/testsupport/file_size_limit.h"
#include "platform/testsupport/scripted_responder.h"
#include "translator/workfiles.h"

namespace fs = std::filesystem;
using platform::BUTTON_CANCEL;
using platform::BUTTON_NO;
using platform::BUTTON_YES;

namespace {

// An invented handle that these tests pass along and compare but never use as a real window. The
// title hook checks that it arrives unchanged.
platform::WindowHandle const kMain = reinterpret_cast<platform::WindowHandle>(0x1000);

// ---- hand-made file bytes ---------------------------------------------------------------------

void Put16(std::string& s, unsigned v) {
  // Low byte first, whatever the byte order of the machine: 61 becomes 3D 00.
  s += static_cast<char>(v & 0xFF);
  s += static_cast<char>((v >> 8) & 0xFF);
}
// Four bytes, again the lowest first: 61 becomes 3D 00 00 00.
void Put32(std::string& s, unsigned long v) {
  for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// 24 characters and a closing NUL, 25 bytes in all. The explicit length makes the constructor copy
// exactly the 24, and the NUL has to be added by hand because the length leaves it out.
std::string Signature() { return std::string("LAYOUT EDITOR FILE \n\x1A" "LEF", 24) + '\0'; }

// A layout file holding `nodes` unconnected nodes with identifiers 1, 2, ... at (5+11k, 5).
std::string NodesFile(int nodes) {
  std::string s = Signature();
  // 61 is the header: 25 bytes of signature and six lists with a 2-byte count and a 4-byte offset
  // each. A node record has 19 bytes: five 16-bit values, one byte and four more 16-bit values. So
  // one node gives 80 bytes and three give 118.
  const unsigned end = 61 + 19 * nodes;
  Put16(s, nodes);
  Put32(s, 61);
  // The other five lists are empty. Their offset is the end of the file, since no records follow
  // the nodes.
  for (int i = 1; i < 6; ++i) {
    Put16(s, 0);
    Put32(s, end);
  }
  for (int k = 0; k < nodes; ++k) {
    // Identifier, then left, top, right and bottom. The second node (k = 1) has identifier 2 and
    // reaches from x = 16 to x = 21. AddNode uses the same numbers, which is what lets a saved
    // drawing be compared byte for byte with NodesFile.
    Put16(s, k + 1);
    Put16(s, 5 + 11 * k);
    Put16(s, 5);
    Put16(s, 10 + 11 * k);
    Put16(s, 10);
    s += '\x02';  // node, left side, no owner
    for (int i = 0; i < 4; ++i) Put16(s, 0);
  }
  return s;
}

void WriteBytes(const std::string& path, const std::string& bytes, bool readOnly = false) {
  // ASSERT_TRUE leaves just this helper; the calling test runs on with the failure recorded.
  ASSERT_TRUE(platform::WriteFileAtomically(path, bytes, readOnly)) << path;
}
std::string ReadBytes(const std::string& path) {
  auto b = platform::ReadWholeFile(path);
  // A missing file gets a text of its own, so it cannot be mistaken for an empty one in a
  // comparison.
  return b ? *b : std::string("<missing>");
}
bool OwnerWritable(const std::string& path) {
  struct stat st;
  // Looks at the mode bit instead of trying to write, because root may write to a read-only file
  // and the answer would then depend on who runs the tests.
  return ::stat(path.c_str(), &st) == 0 && (st.st_mode & S_IWUSR);
}
unsigned Mode(const std::string& path) {
  struct stat st;
  // Permission bits alone, without the file type. A missing file gives 0, which matches none of
  // the modes expected here.
  return ::stat(path.c_str(), &st) == 0 ? (st.st_mode & 0777) : 0;
}

// ---- the drawing in memory ---------------------------------------------------------------------

Layout Current() {
  // The copy holds the list ends, while the records behind them are those of the drawing. A
  // changed record therefore takes effect at once, but a changed list end must be written back
  // with SETLAYOUT.
  Layout l;
  GETONLYLAYOUTDAT(l);
  return l;
}

// Number the nodes 1, 2, 3 without gaps: the place follows from the identifier (2 gives x = 16 to
// 21), and comparisons with NodesFile rely on it. The record is appended past the editor commands,
// so the modified flag is set by hand.
void AddNode(uint16_t id) {
  Layout l = Current();
  PinStruct* p = APPENDPINSTRUCT(l.hPinFirst, l.hPinLast);
  p->info.ID = id;
  p->info.PinType = PIN_NODE;
  p->info.place = {static_cast<int16_t>(5 + 11 * (id - 1)), 5, static_cast<int16_t>(10 + 11 * (id - 1)), 10};
  SETLAYOUT(l);
  EditMod().modified = true;
}

// An input symbol is what makes the drawing count as a macro when it is saved: the save then asks
// for a .MAK name and refuses to contain other macros.
void AddSymbol(uint16_t id) {
  Layout l = Current();
  auto* s = new MakroIOSymStruct{};
  s->info.ID = id;
  s->info.SymbolType = SYM_INPUT;
  s->info.SymbolNr = 1;
  AppendRecord(l.hMakroIOSymFirst, l.hMakroIOSymLast, s);
  SETLAYOUT(l);
  EditMod().modified = true;
}

// The record is linked into no list yet, so the caller owns it until it is appended. The name
// follows from the identifier, 3 gives "M3", and the recorded usage events are checked by these
// names.
MakroStruct* NewMakro(uint16_t id, uint8_t saveState) {
  auto* m = new MakroStruct{};
  m->info.ID = id;
  SetFieldText(m->info.MakroName, "M" + std::to_string(id));
  m->SaveState = saveState;
  return m;
}
// saveState tells how the macro stands to the last save: registered (0), inserted since (1) or
// removed since (2). A removed macro stays in the list until a save succeeds.
void AddMakro(uint16_t id, uint8_t saveState) {
  Layout l = Current();
  AppendRecord(l.hMakroFirst, l.hMakroLast, NewMakro(id, saveState));
  SETLAYOUT(l);
  EditMod().modified = true;
}

int CountPins() {
  int n = 0;
  for (PinStruct* p = Current().hPinFirst; p; p = p->hNext) ++n;
  return n;
}
bool DrawingIsEmpty() {
  Layout l = Current();
  // Looks at the first record of all six lists. A macro marked as removed still counts here,
  // although a save treats such a drawing as empty.
  return !l.hPinFirst && !l.hModelFirst && !l.hMakroFirst && !l.hMakroIOSymFirst && !l.hLineFirst && !l.hTextFirst;
}

// ---- the fixture -------------------------------------------------------------------------------

struct DialogCall {
  // What the program asked of the file dialog: its kind, the directory it starts in and the name
  // or pattern it proposes.
  int kind;
  std::string startDir;
  std::string proposed;
};
struct DialogAnswer {
  // As the tests use it: 0 is a cancelled dialog, 1 an existing file, 2 a name the dialog found no
  // file for. The path is handed over in all three cases, since a cancelled dialog can still have
  // changed the directory.
  int result;
  std::string path;
};

// Each test gets its own directory and an empty untitled drawing. The program's calls to the
// outside end in the hooks, which take scripted answers from answers_ and leave records in calls_,
// events_ and title_; message boxes go to responder_. A test scripts the answers first, then runs
// the command, then compares the records and the files on disk.
class DocManTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp replaces the six X in place with the name it made.
    char tmpl[] = "/tmp/docman_test_XXXXXX";
    ASSERT_NE(mkdtemp(tmpl), nullptr);
    // Both directories end in a slash, as paths are made by plain joining and the program's own
    // directories are compared in this form.
    dir_ = std::string(tmpl) + "/";
    prog_ = dir_ + "prog/";
    fs::create_directory(prog_);
    // Must come before INIT_FILEMAN at the end, which takes the start directories of the dialogs
    // from the program directory.
    platform::SetProgramDirectory(prog_);

    INIT_DATAMOD();
    INIT_EDITMOD();
    WorkFileHooks wf;
    FillDocManWorkFileHooks(wf, kMain);
    SetWorkFileHooks(wf);
    INIT_FILENEW();

    DocManHooks hooks;
    hooks.getFilePath = [this](platform::WindowHandle, std::string& result, const std::string& start, int kind,
                               const std::string& proposed) {
      calls_.push_back({kind, start, proposed});
      // A dialog without a scripted answer is cancelled in the directory where it started, so a
      // test that wants a cancel need not script it.
      if (answers_.empty()) {
        result = start;
        return 0;
      }
      DialogAnswer a = answers_.front();
      answers_.pop_front();
      result = a.path;
      return a.result;
    };
    hooks.setTitle = [this](platform::WindowHandle w, const std::string& t) {
      EXPECT_EQ(w, kMain);
      title_ = t;
    };
    // Together with the next hook this plays the view inside a macro: as long as makroDown_ is set
    // the program sees an opened macro, and going up clears it.
    hooks.isMakroDown = [this] { return makroDown_; };
    hooks.viewUpMakro = [this](platform::WindowHandle) {
      events_.push_back("view up");
      makroDown_ = false;
    };
    // Withdrawals and registrations go into the same list, so their order can be checked too. An
    // entry reads "withdraw 2 M1, " followed by the path of the document.
    hooks.withdrawMacroUse = [this](MakroStruct* first, uint8_t state, const std::string& path) {
      events_.push_back("withdraw " + std::to_string(state) + " " + Names(first, state) + " " + path);
    };
    hooks.registerMacroUse = [this](MakroStruct* first, uint8_t state, const std::string& path) {
      events_.push_back("register " + std::to_string(state) + " " + Names(first, state) + " " + path);
    };
    hooks.isUsedMakro = [this](const std::string& path) { return path == usedMakro_; };
    SetDocManHooks(hooks);
    // Runs after the hooks are installed, because it already sets the window title; the first test
    // finds that title in title_.
    INIT_FILEMAN(kMain);
  }

  void TearDown() override {
    Layout l = Current();
    // The records are freed first, then the list ends are emptied and written back. Without the
    // last step the drawing would keep pointers to freed records into the next test.
    FREELAYOUT(l);
    SETLAYOUTSTRUCTEMPTY(l);
    SETLAYOUT(l);
    // The installed functions hold a pointer to this fixture, which is about to be destroyed, so
    // they must not stay behind.
    SetDocManHooks(DocManHooks{});
    SetWorkFileHooks(WorkFileHooks{});
    platform::SetProgramDirectory("");
    // With the error code, remove_all reports a failure through it instead of throwing out of
    // TearDown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Names of the macros in the given state, each with a comma behind it: M1 and M3 both registered
  // give "M1,M3,".
  static std::string Names(MakroStruct* first, uint8_t state) {
    std::string s;
    for (MakroStruct* m = first; m; m = m->hNext)
      if (m->SaveState == state) s += std::string(FieldText(m->info.MakroName)) + ",";
    return s;
  }

  void Answer(int result, const std::string& path) { answers_.push_back({result, path}); }

  // Opens an existing document through the dialog; the drawing is then unchanged.
  void OpenExisting(const std::string& path) {
    // The calls are cleared at the end, so a test that counts dialogs sees just its own. The
    // assertions leave this helper, not the test that called it.
    Answer(1, path);
    ASSERT_EQ(FILEOPEN(kMain), 0);
    ASSERT_EQ(DocMan().currentPath, path);
    calls_.clear();
  }

  std::vector<uint16_t> BoxKinds() const {
    std::vector<uint16_t> kinds;
    // The message number is the last word of the caption, so the text behind the last space is
    // converted. std::stoi throws when no number stands there, which fails the test.
    for (const auto& b : responder_.boxes) kinds.push_back(static_cast<uint16_t>(std::stoi(b.caption.substr(b.caption.rfind(' ') + 1))));
    return kinds;
  }

  std::string dir_, prog_, title_, usedMakro_;
  bool makroDown_ = false;
  // Used up from the front, one for each dialog. Answers to message boxes are scripted separately
  // in responder_.
  std::deque<DialogAnswer> answers_;
  std::vector<DialogCall> calls_;
  std::vector<std::string> events_;
  platform::ScriptedResponder responder_;
};

using Kinds = std::vector<uint16_t>;

// ---- start-up and New --------------------------------------------------------------------------

TEST_F(DocManTest, StartsUntitledInTheProgramDirectory) {
  EXPECT_EQ(title_, "ZEDRIX - (OHNE NAMEN)");
  EXPECT_TRUE(DocMan().untitled);
  EXPECT_EQ(GETFILEOPENDIR(), prog_);
  EXPECT_EQ(GETSTARTDIR(), prog_);
  EXPECT_EQ(DocMan().saveDir, prog_);
  EXPECT_EQ(DocMan().deleteDir, prog_);
}

// An installed program cannot write its own directory: the unnamed drawing's work files and the
// dialogs start where the program was started; the program's own files are still read from it.
TEST_F(DocManTest, AProgramDirectoryThatCannotBeWrittenIsNoPlaceToWrite) {
  const std::string missing = dir_ + "no-such-program-dir/";
  // The directory does not exist, so it cannot be written either. INIT_FILEMAN has to run again,
  // since that is where the directories are chosen.
  platform::SetProgramDirectory(missing);
  INIT_FILEMAN(kMain);
  const std::string startedIn = platform::WithSlash(platform::CurrentDirectory());
  EXPECT_EQ(GETFILEOPENDIR(), startedIn);
  EXPECT_EQ(DocMan().saveDir, startedIn);
  // The directory for the program's own files stays as it was set; what moves is where documents
  // are opened and saved.
  EXPECT_EQ(GETSTARTDIR(), missing);
  platform::SetProgramDirectory(prog_);
  INIT_FILEMAN(kMain);
  EXPECT_EQ(GETFILEOPENDIR(), prog_);
}

TEST_F(DocManTest, NewAfterOpenGivesAnEmptyUntitledDocument) {
  WriteBytes(dir_ + "A.LAY", NodesFile(1), true);
  OpenExisting(dir_ + "A.LAY");
  EXPECT_EQ(title_, "ZEDRIX - " + dir_ + "A.LAY");
  EXPECT_EQ(GETLOADFILENAME(), "A");
  ASSERT_EQ(FILENEW(kMain), 0);
  EXPECT_TRUE(DrawingIsEmpty());
  EXPECT_TRUE(DocMan().untitled);
  EXPECT_EQ(title_, "ZEDRIX - (OHNE NAMEN)");
  EXPECT_EQ(GETLOADFILENAME(), "");
  EXPECT_TRUE(responder_.boxes.empty());  // an unchanged drawing is dropped without a question
}

// The save-changes question: No discards the work files of the unsaved state, Cancel keeps
// everything.
TEST_F(DocManTest, SaveChangesQuestionBeforeNew) {
  struct Case {
    int answer;
    int result;
    bool workFileKept;
    int pinsAfter;
  } cases[] = {{BUTTON_NO, 0, false, 0}, {BUTTON_CANCEL, -1, true, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    // Each case starts from an unchanged, empty drawing. This call must succeed without a
    // question, so the one recorded box belongs to the FILENEW under test.
    ASSERT_EQ(FILENEW(kMain), 0);
    responder_.boxes.clear();
    AddNode(1);
    // Has to come before the two files are written, otherwise they would not count as work files
    // of this instance.
    ASSERT_TRUE(TakeWorkNames(prog_));  // the work files below are this instance's
    WriteBytes(prog_ + "TMPFILE1.LC", "code");
    WriteBytes(prog_ + "TMPFILE1.L02", "set");
    responder_.answer(c.answer);
    EXPECT_EQ(FILENEW(kMain), c.result);
    EXPECT_EQ(BoxKinds(), Kinds{251});
    EXPECT_NE(responder_.boxes[0].text.find("(OHNE NAMEN)"), std::string::npos);
    // The style carries several settings in one number; the mask leaves the set of buttons.
    EXPECT_EQ(responder_.boxes[0].style & platform::BOX_BUTTONMASK, platform::BOX_YESNOCANCEL);
    EXPECT_EQ(platform::FileExists(prog_ + "TMPFILE1.LC"), c.workFileKept);
    EXPECT_EQ(platform::FileExists(prog_ + "TMPFILE1.L02"), c.workFileKept);
    EXPECT_EQ(CountPins(), c.pinsAfter);
    // After No the drawing is new and unchanged. After Cancel it still counts as changed, so the
    // next command that would drop it asks again.
    EXPECT_EQ(ZEICHNUNGGEAENDERT(0), c.workFileKept ? 1 : 0);
  }
}

TEST_F(DocManTest, YesToTheQuestionSavesFirstAndAFailedSaveStops) {
  AddNode(1);
  // Yes leads to the save dialog, which has no scripted answer and is therefore cancelled. The
  // failed save must stop FILENEW before the node is dropped.
  responder_.answer(BUTTON_YES);
  EXPECT_EQ(FILENEW(kMain), -1);  // the save dialog is cancelled
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].kind, FILEDLG_SAVE_LAYOUT);
  EXPECT_EQ(CountPins(), 1);

  responder_.answer(BUTTON_YES);
  Answer(2, dir_ + "S.LAY");
  EXPECT_EQ(FILENEW(kMain), 0);
  EXPECT_EQ(ReadBytes(dir_ + "S.LAY"), NodesFile(1));
  // The save gave the document a name, but FILENEW then goes on to its real task, so the result is
  // untitled and empty while S.LAY stays on disk.
  EXPECT_TRUE(DocMan().untitled);
  EXPECT_TRUE(DrawingIsEmpty());
}

// ---- Save and Save as -------------------------------------------------------------------------

TEST_F(DocManTest, SavingAnEmptyDrawingWritesNothingAndSucceeds) {
  AddMakro(1, SAVE_REMOVED);  // a macro deleted since the last save does not count
  EXPECT_EQ(FILESAVE(kMain, 0), 0);
  EXPECT_EQ(FILESAVE(kMain, 1), 0);
  // One message 212 for Save and one for Save as. Both report success, so a command that saves
  // first can go on, and no dialog is opened.
  EXPECT_EQ(BoxKinds(), (Kinds{212, 212}));
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(platform::ListDirectory(dir_), std::vector<std::string>{"prog"});
  EXPECT_TRUE(platform::ListDirectory(prog_).empty());
}

TEST_F(DocManTest, NewMacroProposesOhnenameMakAndRefusesALayoutName) {
  AddNode(1);
  // The symbol turns the drawing into a macro. That selects the macro dialog and the .MAK
  // proposal, and it is why the .LAY name is refused with message 205.
  AddSymbol(2);
  Answer(2, dir_ + "X.LAY");
  EXPECT_EQ(FILESAVE(kMain, 0), -1);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].kind, FILEDLG_SAVE_MAKRO);
  EXPECT_EQ(calls_[0].proposed, "OHNENAME.MAK");
  EXPECT_EQ(calls_[0].startDir, prog_);
  EXPECT_EQ(BoxKinds(), Kinds{205});
  EXPECT_NE(responder_.boxes[0].text.find(dir_ + "X.LAY"), std::string::npos);
  EXPECT_FALSE(platform::FileExists(dir_ + "X.LAY"));
  EXPECT_TRUE(DocMan().untitled);
}

TEST_F(DocManTest, MacroContainingMacrosIsRefused) {
  AddSymbol(1);
  AddMakro(2, SAVE_INSERTED);
  EXPECT_EQ(FILESAVE(kMain, 1), -1);
  EXPECT_EQ(BoxKinds(), Kinds{204});
  // The refusal comes before the dialog, so the user is not asked for a name that could not be
  // used.
  EXPECT_TRUE(calls_.empty());
}

TEST_F(DocManTest, SavingANewLayoutWritesSignatureAndDrawingReadOnly) {
  AddNode(1);
  AddNode(2);
  Answer(2, dir_ + "NEU.LAY");
  ASSERT_EQ(FILESAVE(kMain, 0), 0);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].proposed, "OHNENAME.LAY");
  // 61 + 2 * 19 = 99 bytes, compared as a whole, so the header, the list offsets and both records
  // have to be right.
  EXPECT_EQ(ReadBytes(dir_ + "NEU.LAY"), NodesFile(2));
  EXPECT_EQ(Mode(dir_ + "NEU.LAY"), 0444u);
  // The name was new, so no earlier version existed that could be kept.
  EXPECT_FALSE(platform::FileExists(dir_ + "NEU.BAK"));
  EXPECT_EQ(DocMan().currentPath, dir_ + "NEU.LAY");
  EXPECT_FALSE(DocMan().untitled);
  EXPECT_EQ(title_, "ZEDRIX - " + dir_ + "NEU.LAY");
  EXPECT_EQ(DocMan().saveDir, dir_);
  EXPECT_EQ(GETFILEOPENDIR(), dir_);
  EXPECT_EQ(GETLOADFILENAME(), "NEU");
  EXPECT_EQ(ZEICHNUNGGEAENDERT(0), 0);
  EXPECT_TRUE(responder_.boxes.empty());
}

TEST_F(DocManTest, SaveOfAnOpenedLayoutMakesTheBackupWithoutADialog) {
  const std::string lay = dir_ + "X.LAY", bak = dir_ + "X.BAK";
  WriteBytes(lay, NodesFile(1), true);
  // The older backup is read-only as well, and the save must still be able to replace it.
  WriteBytes(bak, "an older backup", true);
  OpenExisting(lay);
  AddNode(2);
  ASSERT_EQ(FILESAVE(kMain, 0), 0);
  EXPECT_TRUE(calls_.empty());
  EXPECT_TRUE(responder_.boxes.empty());
  EXPECT_EQ(ReadBytes(lay), NodesFile(2));
  EXPECT_EQ(ReadBytes(bak), NodesFile(1));
  EXPECT_EQ(Mode(lay), 0444u);
  // Document and backup differ in mode: the document is read-only again, the backup can be written
  // by its owner.
  EXPECT_TRUE(OwnerWritable(bak));

  // The next save replaces that backup with the version just saved.
  AddNode(3);
  ASSERT_EQ(FILESAVE(kMain, 0), 0);
  EXPECT_EQ(ReadBytes(bak), NodesFile(2));
  EXPECT_EQ(ReadBytes(lay), NodesFile(3));
}

TEST_F(DocManTest, SaveAsOntoAnotherExistingFileIsRefused) {
  WriteBytes(dir_ + "X.LAY", NodesFile(1), true);
  WriteBytes(dir_ + "Y.LAY", NodesFile(2), true);
  OpenExisting(dir_ + "X.LAY");
  Answer(1, dir_ + "Y.LAY");
  EXPECT_EQ(FILESAVE(kMain, 1), -1);
  ASSERT_EQ(calls_.size(), 1u);
  // Save as proposes the present name and starts in the directory of the document, not in the
  // program directory.
  EXPECT_EQ(calls_[0].proposed, "X.LAY");
  EXPECT_EQ(calls_[0].startDir, dir_);
  EXPECT_EQ(BoxKinds(), Kinds{206});
  EXPECT_EQ(ReadBytes(dir_ + "Y.LAY"), NodesFile(2));
  EXPECT_FALSE(platform::FileExists(dir_ + "Y.BAK"));
  // Neither file has a backup, so the refusal came before anything was renamed or copied.
  EXPECT_FALSE(platform::FileExists(dir_ + "X.BAK"));
  EXPECT_EQ(DocMan().currentPath, dir_ + "X.LAY");

  // An untitled document may not take an existing file either, even when the dialog thought the
  // name was free.
  ASSERT_EQ(FILENEW(kMain), 0);
  AddNode(1);
  Answer(2, dir_ + "Y.LAY");
  EXPECT_EQ(FILESAVE(kMain, 0), -1);
  // The boxes were not cleared in between; the first 206 comes from the Save as above.
  EXPECT_EQ(BoxKinds(), (Kinds{206, 206}));
  EXPECT_EQ(ReadBytes(dir_ + "Y.LAY"), NodesFile(2));
}

TEST_F(DocManTest, SaveAsUnderItsOwnNameMakesTheBackup) {
  WriteBytes(dir_ + "X.LAY", NodesFile(1), true);
  OpenExisting(dir_ + "X.LAY");
  Answer(1, dir_ + "X.LAY");
  ASSERT_EQ(FILESAVE(kMain, 1), 0);
  // The drawing was not changed, so backup and document hold the same bytes. The backup shows that
  // the file was really written again.
  EXPECT_EQ(ReadBytes(dir_ + "X.BAK"), NodesFile(1));
  EXPECT_EQ(ReadBytes(dir_ + "X.LAY"), NodesFile(1));
}

TEST_F(DocManTest, UsedMacroIsNotSavedOverItsOwnFile) {
  WriteBytes(dir_ + "M.MAK", NodesFile(1), true);
  OpenExisting(dir_ + "M.MAK");
  // M.MAK holds a single node, which leaves open what kind of drawing it is; the symbol makes it a
  // macro. The hook then reports its path as used by a layout, and message 207 follows without a
  // dialog.
  AddSymbol(5);
  usedMakro_ = dir_ + "M.MAK";
  EXPECT_EQ(FILESAVE(kMain, 0), -1);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(BoxKinds(), Kinds{207});
  EXPECT_EQ(ReadBytes(dir_ + "M.MAK"), NodesFile(1));
  EXPECT_FALSE(platform::FileExists(dir_ + "M.BAK"));
}

// Saving a layout onto its own file withdraws the uses of the macros deleted since the last save
// and registers the inserted ones; a new file registers all of them. Afterwards the deleted
// macros are gone and every macro counts as saved.
TEST_F(DocManTest, SavingKeepsTheMacroUsageUpToDate) {
  AddMakro(1, SAVE_REGISTERED);
  AddMakro(2, SAVE_REMOVED);
  AddMakro(3, SAVE_INSERTED);
  Answer(2, dir_ + "L.LAY");
  ASSERT_EQ(FILESAVE(kMain, 0), 0);
  const std::string path = dir_ + "L.LAY";
  // The file is new, so nothing is withdrawn. M1 has to be registered although it already was,
  // since that happened for another path; M2 was removed and does not appear.
  EXPECT_EQ(events_, (std::vector<std::string>{"register 0 M1, " + path, "register 1 M3, " + path}));
  std::vector<std::string> names;
  for (MakroStruct* m = Current().hMakroFirst; m; m = m->hNext) {
    names.push_back(std::string(FieldText(m->info.MakroName)));
    EXPECT_EQ(m->SaveState, SAVE_REGISTERED);
  }
  EXPECT_EQ(names, (std::vector<std::string>{"M1", "M3"}));
  // The end of the list must still point to M3 after M2 was taken out in front of it, or the next
  // append would lose records.
  EXPECT_EQ(Current().hMakroLast->info.ID, 3);

  events_.clear();
  // Changes the record of the drawing itself, because the copied layout points to the same
  // records. On its own file the save then withdraws M1 and registers M4, and M3, already
  // registered, causes no event.
  Current().hMakroFirst->SaveState = SAVE_REMOVED;
  AddMakro(4, SAVE_INSERTED);
  ASSERT_EQ(FILESAVE(kMain, 0), 0);
  EXPECT_EQ(events_, (std::vector<std::string>{"withdraw 2 M1, " + path, "register 1 M4, " + path}));
}

// ---- Saves that fail ---------------------------------------------------------------------------

// Whatever step of a save fails, the document keeps its bytes and its read-only mode, the backup
// stays as it was, no temporary file is left, the macro usage is not touched and the drawing
// still holds the macros deleted since the last save. A full disk is a file-size limit, which
// root meets too; the save then runs in a child process that reports what it saw.
TEST_F(DocManTest, ASaveThatFailsLeavesDocumentModeAndBackupAsTheyWere) {
  const std::string lay = dir_ + "X.LAY", bak = dir_ + "X.BAK";
  struct Case {
    const char* what;
    bool backupIsDirectory;
    unsigned long limit;  // bytes a file may hold
    uint16_t message;
  } cases[] = {
      {"full disk", false, 100, 112},  // the old file has 80 bytes, the new one 118
      {"backup name taken by a directory", true, 1 << 20, 80},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    WriteBytes(lay, NodesFile(1), true);
    if (c.backupIsDirectory) fs::create_directory(bak);
    else WriteBytes(bak, "an older backup", true);
    OpenExisting(lay);
    AddNode(2);
    AddNode(3);
    // The removed macro shows whether the save cleaned up the drawing too early; it must still be
    // there after the failure.
    AddMakro(9, SAVE_REMOVED);
    events_.clear();
    responder_.boxes.clear();
    // Failed expectations inside the child would not reach this process, so the steps return a
    // number of their own, 1 to 6, and 0 when all held. The number in the failure report tells
    // which check failed.
    int status = platform::InChildWithFileSizeLimit(c.limit, [&] {
      if (FILESAVE(kMain, 0) != -1) return 1;
      if (BoxKinds() != Kinds{c.message}) return 2;
      if (!events_.empty()) return 3;
      if (!Current().hMakroFirst || Current().hMakroFirst->info.ID != 9) return 4;
      if (ZEICHNUNGGEAENDERT(0) != 1 || DocMan().currentPath != lay) return 5;
      if (CountPins() != 3) return 6;
      return 0;
    });
    EXPECT_EQ(status, 0);
    // The files are checked by the parent, which sees the same disk. Its own drawing in memory
    // took no part in the save.
    EXPECT_EQ(ReadBytes(lay), NodesFile(1));
    EXPECT_EQ(Mode(lay), 0444u);
    if (c.backupIsDirectory) {
      EXPECT_TRUE(platform::DirectoryExists(bak));
    } else {
      EXPECT_EQ(ReadBytes(bak), "an older backup");
      EXPECT_EQ(Mode(bak), 0444u);
    }
    // The complete listing is compared, so a temporary file left by the failed save would show up
    // under whatever name it has.
    EXPECT_EQ(platform::ListDirectory(dir_), (std::vector<std::string>{"X.BAK", "X.LAY", "prog"}));
    fs::remove_all(bak);
    platform::DeleteFile(lay);
    ASSERT_EQ(FILENEW(kMain), 0);
  }
}

// The new file is in place, complete and read-only, before the backup is made writable and
// before the usage registries hear of the save.
TEST_F(DocManTest, UsageChangesOnlyOnceTheNewFileIsInPlace) {
  const std::string lay = dir_ + "X.LAY", bak = dir_ + "X.BAK";
  WriteBytes(lay, NodesFile(1), true);
  WriteBytes(bak, "an older backup", true);
  OpenExisting(lay);
  AddNode(2);
  AddMakro(9, SAVE_REMOVED);
  AddMakro(10, SAVE_INSERTED);
  std::vector<std::string> seen;
  // Describes the disk at the moment of the call: whether the document has new bytes, whether it
  // is read-only, and whether the backup holds the previous version. A missing document counts as
  // "old".
  auto look = [&](const char* what) {
    std::string now = ReadBytes(lay);
    seen.push_back(std::string(what) + (now != NodesFile(1) && now != "<missing>" ? " new" : " old") +
                   (Mode(lay) == 0444u ? " read-only" : " writable") +
                   (ReadBytes(bak) == NodesFile(1) ? " backup" : " no backup"));
  };
  // Replaced after the document was opened, so what is seen comes from the save alone. The
  // functions refer to variables of this test, and TearDown removes them before another test runs.
  DocManHooksInUse().withdrawMacroUse = [&](MakroStruct*, uint8_t, const std::string&) { look("withdraw"); };
  DocManHooksInUse().registerMacroUse = [&](MakroStruct*, uint8_t, const std::string&) { look("register"); };
  ASSERT_EQ(FILESAVE(kMain, 0), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"withdraw new read-only backup", "register new read-only backup"}));
  EXPECT_TRUE(OwnerWritable(bak));
  EXPECT_EQ(platform::ListDirectory(dir_), (std::vector<std::string>{"X.BAK", "X.LAY", "prog"}));
  EXPECT_EQ(Current().hMakroFirst->info.ID, 10);
  // Macro 9 was the first record and is gone, so both ends of the list must point to the one that
  // is left.
  EXPECT_EQ(Current().hMakroFirst, Current().hMakroLast);
}

// A directory that was removed while the document was open is a path that is not there
// (message 3), for Save and for Save as; nothing is written anywhere.
TEST_F(DocManTest, SavingIntoARemovedDirectoryIsMessage3) {
  fs::create_directory(dir_ + "sub");
  WriteBytes(dir_ + "sub/X.LAY", NodesFile(1), true);
  OpenExisting(dir_ + "sub/X.LAY");
  AddNode(2);
  // The path of the document is now no longer valid, but Save does not ask for a new one; it fails
  // with message 3.
  fs::remove_all(dir_ + "sub");
  EXPECT_EQ(FILESAVE(kMain, 0), -1);
  // Save as meets the same message by the other way, a name chosen in a directory that was never
  // there.
  Answer(2, dir_ + "gone/N.LAY");
  EXPECT_EQ(FILESAVE(kMain, 1), -1);
  EXPECT_EQ(BoxKinds(), (Kinds{3, 3}));
  EXPECT_NE(responder_.boxes[1].text.find(dir_ + "gone/N.LAY"), std::string::npos);
  EXPECT_EQ(DocMan().currentPath, dir_ + "sub/X.LAY");
  EXPECT_EQ(ZEICHNUNGGEAENDERT(0), 1);
  EXPECT_EQ(platform::ListDirectory(dir_), std::vector<std::string>{"prog"});
}

// ---- Open --------------------------------------------------------------------------------------

TEST_F(DocManTest, OpenOfAMissingNameAsksBeforeMakingAnEmptyTitledDocument) {
  struct Case {
    int answer;
    const char* name;
    int result;
    Kinds boxes;
    bool titled;
  } cases[] = {
      {BUTTON_YES, "NEU.LAY", 0, {253}, true},
      {BUTTON_NO, "NEU.LAY", -1, {253}, false},
      {BUTTON_YES, "NEU.TXT", -1, {253, 205}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Takes back the title that an earlier case may have set.
    ASSERT_EQ(FILENEW(kMain), 0);
    responder_.boxes.clear();
    const std::string path = dir_ + c.name;
    Answer(2, path);
    responder_.answer(c.answer);
    EXPECT_EQ(FILEOPEN(kMain), c.result);
    EXPECT_EQ(BoxKinds(), c.boxes);
    EXPECT_EQ(!DocMan().untitled, c.titled);
    EXPECT_EQ(title_, c.titled ? "ZEDRIX - " + path : "ZEDRIX - (OHNE NAMEN)");
    EXPECT_TRUE(DrawingIsEmpty());
    // A Yes gives the drawing a name; the file appears with the first save.
    EXPECT_FALSE(platform::FileExists(path));
  }
}

TEST_F(DocManTest, OpenStartsInTheOpenDirectoryAndLoadsTheDrawing) {
  fs::create_directory(dir_ + "sub");
  WriteBytes(dir_ + "sub/A.LAY", NodesFile(2), true);
  Answer(1, dir_ + "sub/A.LAY");
  ASSERT_EQ(FILEOPEN(kMain), 0);
  ASSERT_EQ(calls_.size(), 1u);
  EXPECT_EQ(calls_[0].kind, FILEDLG_OPEN);
  EXPECT_EQ(calls_[0].startDir, prog_);
  // When opening, a pattern is proposed instead of a name.
  EXPECT_EQ(calls_[0].proposed, "*.LAY");
  EXPECT_EQ(CountPins(), 2);
  EXPECT_EQ(GETFILEOPENDIR(), dir_ + "sub/");
  EXPECT_EQ(DocMan().saveDir, dir_ + "sub/");
  EXPECT_EQ(GETKINDOFFILE(), FILEKIND_UNDETERMINED);  // only nodes: nothing to decide yet
  EXPECT_EQ(ZEICHNUNGGEAENDERT(0), 0);
}

TEST_F(DocManTest, CancellingOpenStillMovesTheOpenDirectory) {
  Answer(0, dir_ + "sub/");
  EXPECT_EQ(FILEOPEN(kMain), -1);
  EXPECT_EQ(GETFILEOPENDIR(), dir_ + "sub/");
  // Cancelling moves just the directory for opening. A completed open moves both, as the test
  // before this one shows.
  EXPECT_EQ(DocMan().saveDir, prog_);
  EXPECT_TRUE(DocMan().untitled);
}

// A file whose signature is wrong is refused before anything is dropped; one that fails while
// loading leaves an empty untitled drawing.
TEST_F(DocManTest, FailedOpens) {
  std::string badSignature = NodesFile(1);
  // Damages one letter inside the signature and leaves the length and the rest of the file intact.
  badSignature[3] = 'X';
  std::string truncated = NodesFile(2);
  // 99 bytes become 94: signature and header are complete, but the last node record ends early.
  // The error is therefore found while loading, after the old drawing was given up.
  truncated.resize(truncated.size() - 5);
  struct Case {
    const char* name;
    std::string bytes;
    bool previousKept;
  } cases[] = {{"SIG.LAY", badSignature, true}, {"CUT.LAY", truncated, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteBytes(dir_ + "A.LAY", NodesFile(1), true);
    OpenExisting(dir_ + "A.LAY");
    responder_.boxes.clear();
    WriteBytes(dir_ + c.name, c.bytes);
    Answer(1, dir_ + c.name);
    EXPECT_EQ(FILEOPEN(kMain), -1);
    // Both failures show the same message 13; they differ in what is left of the previous
    // document.
    EXPECT_EQ(BoxKinds(), Kinds{13});
    EXPECT_EQ(DocMan().untitled, !c.previousKept);
    EXPECT_EQ(CountPins(), c.previousKept ? 1 : 0);
    EXPECT_EQ(title_, c.previousKept ? "ZEDRIX - " + dir_ + "A.LAY" : "ZEDRIX - (OHNE NAMEN)");
    EXPECT_EQ(GETLOADFILENAME(), c.previousKept ? "A" : "");
    EXPECT_EQ(ZEICHNUNGGEAENDERT(0), 0);
    platform::DeleteFile(dir_ + "A.LAY");
  }
}

TEST_F(DocManTest, OpenDocumentPathOpensWithoutADialog) {
  WriteBytes(dir_ + "C.LAY", NodesFile(3), true);
  ASSERT_EQ(OpenDocumentPath(kMain, dir_ + "C.LAY"), 0);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(CountPins(), 3);
  EXPECT_EQ(GETFILEOPENDIR(), dir_);
  EXPECT_EQ(title_, "ZEDRIX - " + dir_ + "C.LAY");
  EXPECT_EQ(OpenDocumentPath(kMain, dir_ + "MISSING.LAY"), -1);
  // A path given directly must exist: message 2 follows, without the question about a new document
  // that the dialog leads to, and the open drawing stays.
  EXPECT_EQ(BoxKinds(), Kinds{2});
  EXPECT_EQ(CountPins(), 3);
}

// Without an installed dialog the program's own file dialog runs (here ended unanswered, which
// cancels it).
TEST_F(DocManTest, WithoutADialogHookTheFileDialogRuns) {
  // An empty function counts as no hook. The program's dialog then runs through the responder,
  // which records it in dialogsRun.
  DocManHooksInUse().getFilePath = nullptr;
  EXPECT_EQ(FILEOPEN(kMain), -1);
  EXPECT_EQ(responder_.dialogsRun.size(), 1u);
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(GETFILEOPENDIR(), prog_);
}

// ---- Delete ------------------------------------------------------------------------------------

TEST_F(DocManTest, DeleteAsksWithNoAsDefaultAndRemovesTheWorkFiles) {
  const std::string lay = dir_ + "D.LAY";
  WriteBytes(lay, NodesFile(1), true);
  // Three extensions of work files and one that is not: .EXE has to survive the deletion.
  for (const char* ext : {".LC", ".LST", ".L03", ".EXE"}) WriteBytes(dir_ + "D" + ext, "x");

  Answer(1, lay);
  responder_.answer(BUTTON_NO);
  EXPECT_EQ(FILEDEL(kMain), -1);
  ASSERT_EQ(BoxKinds(), Kinds{252});
  EXPECT_EQ(responder_.boxes[0].style & platform::BOX_DEFMASK, platform::BOX_DEFBUTTON2);
  EXPECT_EQ(responder_.boxes[0].style & platform::BOX_BUTTONMASK, platform::BOX_YESNO);
  EXPECT_TRUE(platform::FileExists(lay));
  EXPECT_EQ(calls_[0].kind, FILEDLG_DELETE);
  EXPECT_EQ(calls_[0].startDir, prog_);
  // The directory was taken over from the dialog although the deletion itself was declined, and
  // the second dialog starts there.
  EXPECT_EQ(DocMan().deleteDir, dir_);

  Answer(1, lay);
  responder_.answer(BUTTON_YES);
  EXPECT_EQ(FILEDEL(kMain), 0);
  // The calls of the first attempt are still in the list, so the second dialog is at index 1.
  EXPECT_EQ(calls_[1].startDir, dir_);
  EXPECT_FALSE(platform::FileExists(lay));
  EXPECT_FALSE(platform::FileExists(dir_ + "D.LC"));
  EXPECT_FALSE(platform::FileExists(dir_ + "D.LST"));
  EXPECT_FALSE(platform::FileExists(dir_ + "D.L03"));
  EXPECT_TRUE(platform::FileExists(dir_ + "D.EXE"));
}

TEST_F(DocManTest, DeleteRefusals) {
  // The contents are a valid layout, so T.TXT can be refused for its extension alone. B.LAY is the
  // reverse: a right name with one wrong letter in the signature.
  WriteBytes(dir_ + "T.TXT", NodesFile(1));
  std::string bad = NodesFile(1);
  bad[0] = 'l';
  WriteBytes(dir_ + "B.LAY", bad);
  struct Case {
    int dialog;
    const char* name;
    uint16_t message;
  } cases[] = {{2, "NONE.LAY", 2}, {1, "T.TXT", 205}, {1, "B.LAY", 13}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    responder_.boxes.clear();
    Answer(c.dialog, dir_ + c.name);
    EXPECT_EQ(FILEDEL(kMain), -1);
    EXPECT_EQ(BoxKinds(), Kinds{c.message});
  }
  EXPECT_TRUE(platform::FileExists(dir_ + "T.TXT"));
  EXPECT_TRUE(platform::FileExists(dir_ + "B.LAY"));
}

// Cancelling the delete dialog still moves the delete directory.
TEST_F(DocManTest, CancelledDeleteMovesTheDeleteDirectory) {
  Answer(0, dir_);
  EXPECT_EQ(FILEDEL(kMain), -1);
  EXPECT_EQ(DocMan().deleteDir, dir_);
  // Directories for deleting and for opening are kept apart; this one did not move.
  EXPECT_EQ(GETFILEOPENDIR(), prog_);
}

// ---- Exit --------------------------------------------------------------------------------------

TEST_F(DocManTest, ExitGoesBackToTheLayoutBeforeAsking) {
  AddNode(1);
  makroDown_ = true;
  responder_.answer(BUTTON_CANCEL);
  EXPECT_EQ(FILEEXIT(kMain), -1);
  EXPECT_EQ(events_, std::vector<std::string>{"view up"});
  // The question about the changes comes once, after the view went up. Cancel then keeps the
  // drawing, though the view stays on the layout.
  EXPECT_EQ(BoxKinds(), Kinds{251});
  EXPECT_EQ(CountPins(), 1);

  responder_.answer(BUTTON_NO);
  EXPECT_EQ(FILEEXIT(kMain), 0);
  EXPECT_TRUE(DrawingIsEmpty());
  // After No the drawing is dropped and counts as unchanged, so nothing is left to ask about when
  // the program ends.
  EXPECT_TRUE(DocMan().untitled);
  EXPECT_EQ(ZEICHNUNGGEAENDERT(0), 0);
}

// ---- REMOVEMAKROS ------------------------------------------------------------------------------

TEST(RemoveMakros, UnlinksEveryMacroOfTheStateAndKeepsTheEnds) {
  struct Case {
    // Identifiers are given out from 1 in list order, so {1, 2, 0, 2} with state 2 removed keeps
    // macros 1 and 3. The cases remove records at the front, in the middle and at the end, all of
    // them, none, and from an empty list.
    std::vector<uint8_t> states;
    std::vector<uint16_t> kept;
  } cases[] = {
      {{2, 0, 2}, {2}},
      {{2, 2}, {}},
      {{0, 1}, {1, 2}},
      {{1, 2, 0, 2}, {1, 3}},
      {{}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    MakroStruct* first = nullptr;
    MakroStruct* last = nullptr;
    uint16_t id = 0;
    for (uint8_t s : c.states) AppendRecord(first, last, NewMakro(++id, s));
    REMOVEMAKROS(first, last, SAVE_REMOVED);
    std::vector<uint16_t> kept;
    for (MakroStruct* m = first; m; m = m->hNext) kept.push_back(m->info.ID);
    EXPECT_EQ(kept, c.kept);
    // An empty list must have no last record either; identifier 0 stands for that, as the real
    // ones start at 1.
    EXPECT_EQ(last ? last->info.ID : 0, c.kept.empty() ? 0 : c.kept.back());
    EXPECT_EQ(last ? last->hNext : nullptr, nullptr);
    // The records that were kept still belong to the test and are freed here.
    FREEMAKROSTRUCTLIST(first);
  }
}

}  // namespace
