/*
 * Runs the commands on numbered parameter sets (create, open, edit, save, delete) against real
 * files in a temporary directory and compares the results byte for byte. The fixture reads a form
 * file, writes the sets of a macro, then connects global hooks to its own drawing, selection and
 * directory; TearDown takes the hooks out again. Dialog actions and box answers are queued on the
 * responder before the command that uses them, in the order it will ask. OpenSetTest starts with a
 * set already open, so its tests can edit and save at once.
 */
#include "params/parsets.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <sstream>

#include "editor/datamod.h"
#include "messages/errorproc.h"
#include "params/formdlg.h"
#include "params/formfile.h"
#include "platform/files.h"
#include "platform/testsupport/byte_fields.h"
#include "platform/testsupport/scripted_responder.h"
#include "translator/tests/drawing_builder.h"
#include "translator/workfiles.h"

using platform::ModalDialog;
using platform::ScriptedResponder;

namespace {

// Expected files are spelled out here and not made with the program's encoder, so a mistake in the
// encoder cannot hide in both sides of a comparison. Behind a block's head come sampling text,
// values, names and start values, in this order.
struct Bytes : platform::ByteFields<Bytes> {
  Bytes& parId() { return raw(std::string("PARAMETERDATEI", 15)); }
  Bytes& tabHead(unsigned all, unsigned kcnt, int32_t kid, const std::string& ext, const std::string& name) {
    return u16(all).u16(kcnt).i32(kid).field(ext, 5).field(name, 80);
  }
  Bytes& entryHead(int32_t kid, unsigned ktyp, unsigned nr, unsigned pcnt, unsigned icnt, const std::string& name) {
    return i32(kid).u16(ktyp).u16(nr).u16(pcnt).u16(icnt).field(name, 9);
  }
  // Block PT1 with the form's values unless others are given.
  Bytes& pt1(int32_t kid, const std::string& k = "1", const std::string& abtast = "1", const std::string& in = "0.5") {
    // Only the first parameter is open to the caller, the second stays "0". In the file abtast
    // stands before k, although it follows k in the argument list.
    entryHead(kid, 1, 0, 2, 1, "PT1").field(abtast, 4).field(k, 17).field("0", 17);
    return field("Verstaerkung K", 25).field("RESERVIERT", 25).field(in, 17);
  }
  Bytes& sin(int32_t kid, const std::string& abtast = "3", const std::string& in = "0") {
    return entryHead(kid, 1, 0, 0, 1, "SIN").field(abtast, 4).field(in, 17);
  }
  Bytes& makro(int32_t kid, unsigned nr, const std::string& name, const std::string& ext, const std::string& dir) {
    // nr is the index of the macro's head among the heads. The file's own head is 0, so the first
    // macro has 1. kid is written twice, in the entry and in the head behind it.
    return entryHead(kid, 2, nr, 0, 0, name).tabHead(0, 0, kid, ext, dir + name);
  }
};

// PT1: sampling 1, one input 0.5, parameters "Verstaerkung K" = 1 and a hidden one; SIN:
// sampling 3, one input 0, no parameters.
std::string Forms() {
  Bytes f;
  f.raw(std::string("FORMULARDATEI", 14)).u16(2);
  // 109 bytes follow the length of PT1: 8 for sampling text and counts, 17 for the input, 2 * 42
  // for the parameters. Here each value is followed by its name, unlike in a set file.
  f.field("PT1", 9).u16(8 + 17 + 2 * 42).field("1", 4).u16(1).u16(2).field("0.5", 17);
  f.field("1", 17).field("Verstaerkung K", 25).field("0", 17).field("RESERVIERT", 25);
  f.field("SIN", 9).u16(8 + 17).field("3", 4).u16(1).u16(0).field("0", 17);
  return f.b;
}

std::string Read(const std::string& path) {
  // A missing file reads as an empty string, which equals none of the expected sets.
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

class ParSetTest : public ::testing::Test {
 public:
  void SetUp() override {
    char tmpl[] = "/tmp/tessel-parsets-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    dir = std::string(tmpl) + "/";
    mak = dir + "MAK/";
    ::mkdir(mak.c_str(), 0755);
    Write(dir + "PANELS.FRM", Forms());
    FormFile() = FormFileState{};
    FormFile().FormPath = dir + "PANELS.FRM";
    ASSERT_EQ(READFORMTAB(FormFile().FormPath), 0);
    // Both files of macro M hold a head without entries. In the list of the macro's sets M.M02
    // appears as "Satz 2" with the comment "zweiter", and M.MPR as "DEF".
    Bytes mpr;
    mpr.parId().field("DefaultParameter", 30).tabHead(0, 0, 0, ".MPR", mak + "M");
    Write(mak + "M.MPR", mpr.b);
    Bytes m02;
    m02.parId().field("zweiter", 30).tabHead(0, 0, 0, ".MPR", mak + "M");
    Write(mak + "M.M02", m02.b);

    WorkFileHooks wh;
    wh.openDirectory = [this] { return dir; };
    // Connects the release of the open set to the work-file code; without it a set could stay open
    // for a drawing it no longer fits.
    wh.queryFreeParTab = ReleaseParTabForChange;
    SetWorkFileHooks(wh);
    INIT_FILENEW();
    SETLOADFILENAME("TEST", 0);
    ParSetHooks ph;
    ph.openDirectory = [this] { return dir; };
    ph.selectObject = [this](uint16_t id) { selected.push_back(id); };
    // A current of 0 means that nothing is selected, which the return value 0 reports.
    ph.selectedObject = [this](uint16_t& id) {
      id = current;
      return current ? 1 : 0;
    };
    // Reads the drawing at the time of the call, so blocks that a test adds after SetUp are seen.
    ph.layout = [this] { return drawing.layout; };
    SetParSetHooks(ph);
  }
  void TearDown() override {
    // The open set is released while the hooks are still in place. The hooks hold this fixture's
    // address and have to be gone before it is destroyed.
    QUERYFREEPARTAB();
    DataMod().layout = Layout{};
    SetParSetHooks({});
    SetWorkFileHooks({});
    // mak lies inside dir and has to go first, because rmdir takes only an empty directory.
    for (const std::string& sub : {mak, dir}) {
      for (const std::string& n : platform::ListDirectory(sub)) platform::DeleteFile(sub + n);
      ::rmdir(sub.c_str());
    }
  }
  void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }
  // The drawing the document kind is taken from.
  void Show() { DataMod().layout = drawing.layout; }
  // A numbered set file written by hand, its slot marked.
  void WriteSet(int n, const Bytes& b) {
    // n has to be a single digit: 2 gives TEST.L02.
    Write(dir + "TEST.L0" + std::to_string(n), b.b);
    if (!ExistParFile(n)) SetParFile(n);
  }
  // The default set is current: nothing needs writing first.
  void DefaultSetCurrent() {
    SETCHANGEPAR(0);
    SETPARTABEXIST(1);
  }
  // Presses a button of the next dialog.
  void Press(int id) {
    // This only queues the action. It runs when a command opens its dialog, so it has to be set up
    // before that command is called.
    responder.onDialog([id](ModalDialog& d) { d.command(id); });
  }
  // The next form dialog: types `text` into `field`, then presses `button`.
  void Form(int field, const std::string& text, int button) {
    // The arguments are captured by copy because they are gone by the time the dialog runs. The
    // text is typed between gaining and losing the focus, as a user would do it.
    responder.onDialog([=](ModalDialog& d) {
      EXPECT_EQ(d.description().caption.rfind("Formular : ", 0), 0u);
      d.focusGained(field);
      d.typeText(field, text);
      d.focusLost(field);
      d.command(button);
    });
  }
  Bytes Head(const std::string& comment, unsigned all, unsigned kcnt) {
    // all is the number of macros, kcnt that of blocks and macros together.
    Bytes b;
    b.parId().field(comment, 30).tabHead(all, kcnt, 0, ".LPR", dir + "TEST");
    return b;
  }
  int Boxes(uint16_t kind) const {
    int n = 0;
    // The comparison gives 0 or 1, so the sum counts the boxes of this one message and passes over
    // others.
    for (const auto& b : responder.boxes) n += b.caption == ErrorCaption(kind);
    return n;
  }

  std::string dir, mak;
  testdraw::DrawingBuilder drawing;
  ScriptedResponder responder;
  std::vector<uint16_t> selected;
  uint16_t current = 0;
};

}  // namespace

TEST_F(ParSetTest, NewSetIsTheDefaultSetWithTheEnteredComment) {
  // Drawn as 7, 3, 5 but expected as 3, 5, 7, since a set is sorted by identifier.
  drawing.Block(7, "PT1", 1, 1);
  drawing.Block(3, "SIN", 1, 1);
  drawing.Makro(5, "M", 1, 1, mak.c_str());
  Show();
  responder.onDialog([](ModalDialog& d) {
    EXPECT_EQ(d.description().name, "NEWPARTAB");
    EXPECT_EQ(d.itemText(NEWPARTAB_NUMBER), "0");
    EXPECT_EQ(d.itemText(NEWPARTAB_COMMENT), "ohne Kommentar");
    // 29 characters and the NUL fill the 30-byte comment field.
    EXPECT_EQ(d.textLimit(NEWPARTAB_COMMENT), 29);
    d.typeText(NEWPARTAB_COMMENT, "Erster Satz");
    d.command(1);
  });
  ASSERT_EQ(NEWPARAMETERFILE(), 0);
  Bytes want = Head("Erster Satz", 1, 3);
  want.sin(3).makro(5, 1, "M", ".MPR", mak).pt1(7);
  EXPECT_EQ(Read(dir + "TEST.L00"), want.b);
  // The directory held no default set before, so the command has written that one as well.
  EXPECT_TRUE(platform::FileExists(dir + "TEST.LPR"));
  EXPECT_EQ(ExistParFile(0), 1);
  EXPECT_EQ(ISPARTABEXIST(), 1);
  EXPECT_EQ(ISPARTABSELECTED(), 0) << "the new set is not opened";
}

TEST_F(ParSetTest, NewSetTakesTheFirstFreeNumberAndStopsAtTen) {
  drawing.Block(3, "SIN", 1, 1);
  Show();
  for (int n : {0, 1, 3}) SetParFile(n);
  responder.onDialog([](ModalDialog& d) {
    EXPECT_EQ(d.itemText(NEWPARTAB_NUMBER), "2");
    d.command(1);
  });
  ASSERT_EQ(NEWPARAMETERFILE(), 0);
  Bytes want = Head("ohne Kommentar", 0, 1);
  want.sin(3);
  EXPECT_EQ(Read(dir + "TEST.L02"), want.b);

  for (int n = 0; n < 10; ++n)
    if (!ExistParFile(n)) SetParFile(n);
  EXPECT_EQ(NEWPARAMETERFILE(), -1);
  EXPECT_EQ(Boxes(MSG_PARSETS_FULL), 1);
  EXPECT_EQ(responder.dialogsRun.size(), 1u) << "no dialog when all ten exist";
}

TEST_F(ParSetTest, NewSetCancelledWritesNothing) {
  drawing.Block(3, "SIN", 1, 1);
  Show();
  Press(2);
  EXPECT_EQ(NEWPARAMETERFILE(), -1);
  EXPECT_FALSE(platform::FileExists(dir + "TEST.L00"));
  // The slot has to stay free after a cancel, or the next new set would skip a number.
  EXPECT_EQ(ExistParFile(0), 0);
}

// The set was written for a drawing that has changed since: block 9 was deleted, macro ALT
// (head 1) removed, and identifier 7 now belongs to a PT1 where the set has a SIN; block 11 is
// new. M's head moves from 2 to 1.
TEST_F(ParSetTest, OpeningComparesWithTheDrawingAfterOneQuestion) {
  drawing.Block(3, "SIN", 1, 1);
  drawing.Block(7, "PT1", 1, 1);
  drawing.Makro(5, "M", 1, 1, mak.c_str());
  drawing.Block(11, "PT1", 1, 1);
  Show();
  DefaultSetCurrent();
  Bytes old = Head("Alt", 2, 5);
  old.sin(3, "2", "4.5").makro(4, 1, "ALT", ".MPR", mak).makro(5, 2, "M", ".M02", mak).sin(7).pt1(9, "8");
  WriteSet(0, old);

  Press(1000);  // the set list: "Satz 0"
  responder.answer(platform::BUTTON_OK);  // 337
  // Blocks 7 and 11 are new to the set, so each gets a form dialog, in the order of their
  // identifiers. Button 1 and Weiter both accept the entry.
  Form(FORMDLG_PARWERT, "2.5", 1);        // the new PT1 7
  Form(FORMDLG_ABTAST, "4", FORMDLG_WEITER);  // the new PT1 11
  ASSERT_EQ(GETPARAMETERFILE(), 0);
  EXPECT_EQ(Boxes(MSG_PARSET_OUTDATED), 1);
  EXPECT_EQ(selected, (std::vector<uint16_t>{7, 11}));

  // Of the five old entries SIN 3 and M stay with their own values; ALT, the SIN 7 and block 9 go,
  // and the PT1 blocks 7 and 11 come in. That makes four entries, one of them a macro.
  Bytes want = Head("Alt", 1, 4);
  want.sin(3, "2", "4.5").makro(5, 1, "M", ".M02", mak).pt1(7, "2.5").pt1(11, "1", "4");
  EXPECT_EQ(Read(dir + "TEST.L00"), want.b) << "written back at once";
  EXPECT_EQ(ISPARTABSELECTED(), 1);
  EXPECT_EQ(GETDEFPARTABSELECTED(), 0);
  EXPECT_EQ(ISPARTABCHANGED(), 0);
  EXPECT_EQ(GETPARAMETERFILEPATH(), dir + "TEST.L00");
  EXPECT_EQ(GETPARTABEXT(), ".L00");
}

TEST_F(ParSetTest, OpeningANewMacroAsksForItsSet) {
  drawing.Block(3, "SIN", 1, 1);
  drawing.Makro(5, "M", 1, 1, mak.c_str());
  Show();
  DefaultSetCurrent();
  Bytes old = Head("x", 0, 1);
  old.sin(3);
  WriteSet(0, old);
  Press(1000);
  responder.answer(platform::BUTTON_OK);
  // A macro has no form values to fill in, so the list of its own sets is shown instead. Row 1000
  // is M.M02, and its extension goes into the macro's head.
  responder.onDialog([](ModalDialog& d) {
    EXPECT_EQ(d.itemText(1000), "Satz 2");
    EXPECT_EQ(d.itemText(1015), "zweiter");
    d.command(1000);
  });
  ASSERT_EQ(GETPARAMETERFILE(), 0);
  Bytes want = Head("x", 1, 2);
  want.sin(3).makro(5, 1, "M", ".M02", mak);
  EXPECT_EQ(Read(dir + "TEST.L00"), want.b);
}

// Cancelling at either question drops the whole comparison: PT1 4 is not added, the file keeps its
// bytes and no set is open afterwards.
TEST_F(ParSetTest, DecliningTheComparisonOpensNothing) {
  struct Case {
    const char* name;
    std::function<void(ParSetTest&)> answer;
  };
  const Case cases[] = {
      {"337 answered Abbrechen", [](ParSetTest& t) { t.responder.answer(platform::BUTTON_CANCEL); }},
      {"the new block's dialog cancelled",
       [](ParSetTest& t) {
         t.responder.answer(platform::BUTTON_OK);
         t.Press(2);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ParSetTest& t = *this;
    // Both rounds share one fixture, so the drawing is freed and started afresh; otherwise the
    // second round would add blocks 3 and 4 again.
    FREELAYOUT(drawing.layout);
    drawing.layout = Layout{};
    drawing.Block(3, "SIN", 1, 1);
    drawing.Block(4, "PT1", 1, 1);
    Show();
    DefaultSetCurrent();
    Bytes old = Head("Alt", 0, 1);
    old.sin(3, "5");
    WriteSet(0, old);
    Press(1000);
    c.answer(t);
    EXPECT_EQ(GETPARAMETERFILE(), -1);
    EXPECT_EQ(Read(dir + "TEST.L00"), old.b);
    EXPECT_EQ(ISPARTABSELECTED(), 0);
    EXPECT_EQ(CurrentParTable(), nullptr);
  }
}

// The set written in SetUp matches the drawing entry by entry, so opening it asks for nothing but
// the row in the list and leaves the file as it was.
class OpenSetTest : public ParSetTest {
 public:
  void SetUp() override {
    ParSetTest::SetUp();
    drawing.Block(3, "SIN", 1, 1);
    drawing.Makro(5, "M", 1, 1, mak.c_str());
    drawing.Block(7, "PT1", 1, 1);
    Show();
    DefaultSetCurrent();
    set = Head("Satz", 1, 3);
    set.sin(3).makro(5, 1, "M", ".M02", mak).pt1(7);
    WriteSet(0, set);
    Press(1000);
    ASSERT_EQ(GETPARAMETERFILE(), 0);
    ASSERT_EQ(Read(dir + "TEST.L00"), set.b);
    responder.boxes.clear();
  }
  Bytes set;
};

TEST_F(OpenSetTest, WeiterWalksOverEveryEntryAndSavingWritesTheEdits) {
  // The walk begins at the selected 3, goes on to 5 and 7 and ends when it comes back to 3. Only
  // entries stepped to are selected in the drawing, so 3 is missing from the list checked below.
  current = 3;
  Form(FORMDLG_INWERT, "1.25", FORMDLG_WEITER);  // SIN 3
  responder.onDialog([](ModalDialog& d) {         // M 5: its sets, "DEF" is row 1
    EXPECT_EQ(d.itemText(1000), "Satz 2");
    d.command(1001);
  });
  Form(FORMDLG_PARWERT, "-3e2", FORMDLG_WEITER);  // PT1 7, then back at 3: the walk ends
  int ended = 0;
  ParSetHooksInUse().endEditFunction = [&ended] { ++ended; };
  EXPECT_EQ(SETPARAMSET(), 1);
  EXPECT_EQ(selected, (std::vector<uint16_t>{5, 7}));
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(ISPARTABCHANGED(), 1);
  EXPECT_EQ(Read(dir + "TEST.L00"), set.b) << "nothing written before saving";

  EXPECT_EQ(SAVEPARFILE(), 1);
  Bytes want = Head("Satz", 1, 3);
  // Row 1001 turned the macro's extension from .M02 into .MPR. Numbers are stored as typed: "-3e2"
  // and not "-300".
  want.sin(3, "3", "1.25").makro(5, 1, "M", ".MPR", mak).pt1(7, "-3e2");
  EXPECT_EQ(Read(dir + "TEST.L00"), want.b);
  EXPECT_EQ(ISPARTABCHANGED(), 0);
}

TEST_F(OpenSetTest, OkEndsTheWalkAndAbbrechenLeavesTheEntryAlone) {
  current = 7;
  Form(FORMDLG_PARWERT, "9", 1);
  EXPECT_EQ(SETPARAMSET(), 1);
  EXPECT_TRUE(selected.empty());
  EXPECT_EQ(ISPARTABCHANGED(), 1);
  // Cleared so that the next check shows whether a cancelled dialog marks the set as changed.
  SETPARTABCHANGED(0);

  Form(FORMDLG_PARWERT, "11", 2);
  EXPECT_EQ(SETPARAMSET(), -1);
  EXPECT_EQ(ISPARTABCHANGED(), 0);
  EXPECT_EQ(ParWertAt(CurrentParTable()->entries[2].Werte, 0), "9");
}

TEST_F(OpenSetTest, RefusalsOfTheBlockCommand) {
  // An identifier the set does not know.
  current = 99;
  EXPECT_EQ(SETPARAMSET(), -1);
  EXPECT_EQ(Boxes(MSG_PARSET_INVALID), 1);
  EXPECT_EQ(ISPARTABCHANGED(), 1);
  // Refusing the unknown identifier has marked the set as changed; the steps below begin with an
  // unchanged one.
  SETPARTABCHANGED(0);
  // Nothing selected.
  current = 0;
  EXPECT_EQ(SETPARAMSET(), -1);
  // The drawing changed structurally: the set is released.
  current = 3;
  SETTEMPPARCHANGE(1);
  // This call notices the change, releases the set and gives -1. The later one finds no set open
  // and gives 0 with a message.
  EXPECT_EQ(SETPARAMSET(), -1);
  EXPECT_EQ(ISPARTABSELECTED(), 0);
  SETTEMPPARCHANGE(0);
  EXPECT_EQ(SETPARAMSET(), 0);
  EXPECT_EQ(Boxes(MSG_NO_PARTAB_SELECTED), 1);
}

TEST_F(OpenSetTest, AStructuralChangeSavesTheChangedSetBeforeReleasingIt) {
  current = 7;
  Form(FORMDLG_PARWERT, "6", 1);
  ASSERT_EQ(SETPARAMSET(), 1);
  // The changed set has to be written before its table is freed, or the 6 typed above would be
  // lost.
  SETCHANGEPAR(1);
  EXPECT_EQ(ISPARTABSELECTED(), 0);
  EXPECT_EQ(CurrentParTable(), nullptr);
  Bytes want = Head("Satz", 1, 3);
  want.sin(3).makro(5, 1, "M", ".M02", mak).pt1(7, "6");
  EXPECT_EQ(Read(dir + "TEST.L00"), want.b);
}

TEST_F(OpenSetTest, AFailingWriteLeavesTheEarlierSetIntact) {
  current = 7;
  Form(FORMDLG_PARWERT, "6", 1);
  ASSERT_EQ(SETPARAMSET(), 1);
  // Even root cannot write past the file-size limit.
  ::signal(SIGXFSZ, SIG_IGN);
  rlimit old{};
  ::getrlimit(RLIMIT_FSIZE, &old);
  rlimit small = old;
  // Only the soft limit is lowered, so it can be raised again. The set has 138 + 42 + 114 + 126 =
  // 420 bytes and cannot fit into 64. With SIGXFSZ ignored the write returns an error instead of
  // ending the process.
  small.rlim_cur = 64;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and the limit lifted before anything is checked, because later writes, the
  // second save among them, need the old limit.
  int rc = SAVEPARFILE();
  ::setrlimit(RLIMIT_FSIZE, &old);
  EXPECT_EQ(rc, -1);
  EXPECT_EQ(Read(dir + "TEST.L00"), set.b);
  EXPECT_EQ(ISPARTABCHANGED(), 1) << "the edit is still pending";
  EXPECT_EQ(responder.boxes.size(), 1u);
  for (const std::string& n : platform::ListDirectory(dir))
    EXPECT_EQ(n.find(".tmp"), std::string::npos) << "no temporary file left behind: " << n;
  EXPECT_EQ(SAVEPARFILE(), 1);
  EXPECT_NE(Read(dir + "TEST.L00"), set.b);
}

TEST_F(OpenSetTest, TheSaveQuestion) {
  struct Case {
    int answer;
    int result;
    bool written;
    uint16_t changedAfter;
  };
  // Yes saves and gives 0. No gives 1 and clears the changed mark without writing. Cancel gives -1
  // and leaves file and mark alone.
  for (const Case& c : {Case{platform::BUTTON_YES, 0, true, 0}, Case{platform::BUTTON_NO, 1, false, 0},
                        Case{platform::BUTTON_CANCEL, -1, false, 1}}) {
    SCOPED_TRACE(c.answer);
    // The Yes round rewrites the file, so each round puts the old bytes back. No entry is edited
    // here; the text "neu" is what makes a saved file differ.
    Write(dir + "TEST.L00", set.b);
    SETPARTABCHANGED(1);
    responder.answer(c.answer);
    EXPECT_EQ(QUERYSAVEPARFILE(GETPARAMETERFILEPATH(), "neu"), c.result);
    EXPECT_EQ(Read(dir + "TEST.L00") != set.b, c.written);
    EXPECT_EQ(ISPARTABCHANGED(), c.changedAfter);
  }
  EXPECT_EQ(Boxes(MSG_SAVE_CHANGES), 3);
}

TEST_F(OpenSetTest, ACommentEditedInTheListIsSavedWithTheSet) {
  responder.onDialog([](ModalDialog& d) {
    d.typeText(1015, "umbenannt");
    d.command(1000);
  });
  ASSERT_EQ(GETPARAMETERFILE(), 0);
  EXPECT_EQ(GETPARTABCOMMENT(), "umbenannt");
  EXPECT_EQ(ISPARTABCHANGED(), 1);
  ASSERT_EQ(SAVEPARFILE(), 1);
  // The comment field starts behind the 15-byte identifier; 9 letters and 21 zeros fill its 30
  // bytes.
  EXPECT_EQ(Read(dir + "TEST.L00").substr(15, 30), std::string("umbenannt") + std::string(21, '\0'));
}

TEST_F(OpenSetTest, ChoosingDefOpensTheDefaultSetWhichCannotBeEdited) {
  Bytes def = Head("DefaultParameter", 1, 3);
  def.sin(3).makro(5, 1, "M", ".MPR", mak).pt1(7);
  Write(dir + "TEST.LPR", def.b);
  Press(1001);  // "DEF" after the one set
  // Opening the default set gives 11 and not the 0 of a numbered set. Editing it is then refused
  // with 0 and a message.
  EXPECT_EQ(GETPARAMETERFILE(), 11);
  EXPECT_EQ(GETDEFPARTABSELECTED(), 1);
  EXPECT_EQ(GETPARTABEXT(), ".LPR");
  EXPECT_EQ(GETPARAMETERFILEPATH(), dir + "TEST.LPR");
  current = 3;
  EXPECT_EQ(SETPARAMSET(), 0);
  EXPECT_EQ(Boxes(MSG_DEFAULT_SET_READONLY), 1);
}

TEST_F(ParSetTest, DeletingASet) {
  drawing.Block(3, "SIN", 1, 1);
  Show();
  Bytes a = Head("null", 0, 1);
  a.sin(3);
  WriteSet(0, a);
  WriteSet(2, a);
  // "Nein" keeps the file.
  responder.onDialog([](ModalDialog& d) {
    EXPECT_EQ(d.description().caption, "Parametersatz löschen...");
    EXPECT_EQ(d.description().item(1002), nullptr) << "no DEF row";
    // Rows follow the sets that exist and not their numbers: sets 0 and 2 are rows 1000 and 1001.
    d.command(1001);
  });
  responder.answer(platform::BUTTON_NO);
  EXPECT_EQ(DELETEPARAMETERFILE(), 1);
  EXPECT_TRUE(platform::FileExists(dir + "TEST.L02"));
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_NE(responder.boxes[0].text.find(dir + "TEST.L02"), std::string::npos);
  EXPECT_EQ(platform::DefaultButton(responder.boxes[0].style), platform::BUTTON_NO);

  Press(1001);
  responder.answer(platform::BUTTON_YES);
  EXPECT_EQ(DELETEPARAMETERFILE(), 1);
  EXPECT_FALSE(platform::FileExists(dir + "TEST.L02"));
  EXPECT_EQ(ExistParFile(2), 0);
  EXPECT_EQ(ExistParFile(0), 1);

  Press(1000);
  responder.answer(platform::BUTTON_YES);
  EXPECT_EQ(DELETEPARAMETERFILE(), 1);
  // With the last set gone there is nothing to list, so the command gives -1 and a message; no
  // dialog action is queued for it.
  EXPECT_EQ(DELETEPARAMETERFILE(), -1);
  EXPECT_EQ(Boxes(MSG_NO_PARFILE), 1);
}

TEST_F(OpenSetTest, DeletingTheOpenSetReleasesIt) {
  Press(1000);
  responder.answer(platform::BUTTON_YES);
  EXPECT_EQ(DELETEPARAMETERFILE(), 1);
  EXPECT_EQ(ISPARTABSELECTED(), 0);
  EXPECT_EQ(CurrentParTable(), nullptr);
}

TEST_F(ParSetTest, ForeignAndShortFilesAreLeftOutOfTheList) {
  drawing.Block(3, "SIN", 1, 1);
  Show();
  DefaultSetCurrent();
  Bytes good = Head("gut", 0, 1);
  good.sin(3);
  WriteSet(0, good);
  Bytes foreign;
  // As long as identifier and comment together, 15 + 30 bytes, but with a different last letter in
  // the identifier. shortFile has the right identifier and ends after 19 bytes. The two lead to
  // different messages.
  foreign.raw("PARAMETERDATEX").u8(0).field("x", 30);
  WriteSet(1, foreign);
  Bytes shortFile;
  shortFile.parId().raw("kurz");
  WriteSet(2, shortFile);
  responder.onDialog([](ModalDialog& d) {
    EXPECT_EQ(d.itemText(1015), "gut");
    EXPECT_EQ(d.itemText(1001), "DEF");
    d.command(2);
  });
  EXPECT_EQ(GETPARAMETERFILE(), -1);
  EXPECT_EQ(Boxes(MSG_NOT_A_PARFILE), 1);
  EXPECT_EQ(Boxes(MSG_INVALID_FILE), 1);
  // Slots 1 and 2 stay cleared although the dialog was cancelled.
  EXPECT_EQ(ExistParFile(1), 0);
  EXPECT_EQ(ExistParFile(2), 0);
}

TEST_F(ParSetTest, SamplingMultiplesBelowOneReadFromAFileBecomeOne) {
  Bytes b = Head("x", 0, 3);
  b.sin(3, "0").sin(4, "").sin(5, "12");
  Write(dir + "TEST.L00", b.b);
  char comment[PARCOMMENT_LEN];
  ParTable t;
  // The correction happens on reading, so users of the table find a multiple of at least 1: "0"
  // and the empty text become "1", while "12" is kept.
  ASSERT_EQ(READPARTAB(dir + "TEST.L00", comment, t), 0);
  EXPECT_STREQ(t.entries[0].AbtastText, "1");
  EXPECT_STREQ(t.entries[1].AbtastText, "1");
  EXPECT_STREQ(t.entries[2].AbtastText, "12");
}

TEST_F(ParSetTest, FreeingATableThatIsNotThere) {
  EXPECT_EQ(PARTABFREE(nullptr), 0);
  EXPECT_EQ(Boxes(MSG_PARAMETER_308), 1);
  // The call takes over the table, so the test keeps no pointer to delete.
  EXPECT_EQ(PARTABFREE(new ParTable), 1);
}
