#include "translator/workfiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "editor/datamod.h"
#include "platform/files.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/temp_dir.h"

namespace fs = std::filesystem;
using platform::ScriptedResponder;

namespace {

using Files = std::map<std::string, std::string>;  // name -> content

// A document directory in /tmp; the work-file state is driven the way document management, the
// translator and the parameter-set module drive it, and the files they would write are written
// here by hand.
class WorkFilesTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir = tmp.dir();
    hooks = WorkFileHooks{};
    hooks.openDirectory = [this] { return openDir.empty() ? dir : openDir; };
    hooks.queryFreeParTab = [this] { ++parTabFreed; };
    hooks.isUsedMakro = [this](const std::string& path) { return usedMakros.count(path) > 0; };
    SetWorkFileHooks(hooks);
    INIT_DATAMOD();
    INIT_FILENEW();
    // The work files the tests put into the directory are this instance's.
    ASSERT_TRUE(TakeWorkNames(dir));
  }
  void TearDown() override {
    ReleaseWorkNames(dir);
    Layout l;
    GETONLYLAYOUTDAT(l);
    FREELAYOUT(l);
    INIT_DATAMOD();
    SetWorkFileHooks(WorkFileHooks{});
  }

  void write(const std::string& name, const std::string& content = "x") {
    platform::File f = platform::File::Create(dir + name);
    ASSERT_TRUE(f.write(content.data(), content.size()));
  }
  void writeAll(const std::string& base, std::initializer_list<const char*> exts, const std::string& content) {
    for (const char* e : exts) write(base + e, content);
  }
  Files files() const {
    Files out;
    for (const std::string& n : platform::ListDirectory(dir))
      if (n.size() < 4 || n.compare(n.size() - 4, 4, ".LCK") != 0) out[n] = platform::ReadWholeFile(dir + n).value_or("?");
    return out;
  }
  std::set<std::string> names() const {
    std::set<std::string> out;
    for (const auto& [n, c] : files()) out.insert(n);
    return out;
  }

  // The drawing of the data module: blocks, macros and macro symbols.
  void drawing(int blocks, int makros, int symbols) {
    Layout l;
    GETONLYLAYOUTDAT(l);
    FREELAYOUT(l);
    uint16_t id = 1;
    for (int i = 0; i < blocks; ++i) {
      auto* m = new ModelStruct{};
      m->info.ID = id++;
      (l.hModelLast ? l.hModelLast->hNext : l.hModelFirst) = m;
      l.hModelLast = m;
    }
    for (int i = 0; i < makros; ++i) {
      auto* m = new MakroStruct{};
      m->info.ID = id++;
      (l.hMakroLast ? l.hMakroLast->hNext : l.hMakroFirst) = m;
      l.hMakroLast = m;
    }
    for (int i = 0; i < symbols; ++i) {
      auto* s = new MakroIOSymStruct{};
      s->info.ID = id++;
      (l.hMakroIOSymLast ? l.hMakroIOSymLast->hNext : l.hMakroIOSymFirst) = s;
      l.hMakroIOSymLast = s;
    }
    SETLAYOUT(l);
  }

  // What the translator does after a successful layout translation, files included.
  // The default set is rewritten first when the drawing changed; the pending structural edit is
  // then made permanent, as the menu reset does.
  void translateLayout(const std::string& content) {
    if (GETLAYFILENAME() == TMPFILE_NAME) {
      ASSERT_TRUE(TakeWorkNames(dir));
    }
    if (ISCHANGEPAR(1) || !ISPARTABEXIST()) {
      write(GETLAYFILENAME() + ".LPR", content);
      SETCHANGEPAR(0);
      SETPARTABEXIST(1);
    } else if (GETLAYFILENAME() != GetDefParName()) {
      write(GETLAYFILENAME() + ".LPR", files()[GetDefParName() + ".LPR"]);  // the set as it was
    }
    SetDefParName(GETLAYFILENAME());
    SETTEMPPARCHANGE(0);
    writeAll(GETLAYFILENAME(), {".LC", ".LST", ".LSG"}, content);
    SETLAYCFILE(1);
    SETCHANGEC(0);
    SETTRANSLATED(1);
    SETSIMCODE(1);
  }
  void buildModule(const std::string& content) {
    write(GETLAYFILENAME() + ".DLL", content);
    SETDLLSIMCODE(1);
  }
  // An edit of the drawing, structural when `structural`.
  void edit(bool structural) {
    SETCHANGEC(1);
    if (structural) SETTEMPPARCHANGE(1);
  }
  // Document management saving the open layout or macro as `name`.
  void save(const std::string& name, int isMakro, int saveAs = 1) {
    SAVENEWFILE(dir, name, saveAs);
    SETLOADFILENAME(name, isMakro);
    SETTEMPPARCHANGE(0);
  }
  // Document management opening `name` whose drawing is already in the data module.
  int open(const std::string& name, int isMakro) {
    INIT_FILENEW();
    SETKINDOFFILE(1);
    SETLOADFILENAME(name, isMakro);
    int kind = SETKINDOFFILE(0);
    FIND_SIMFILES(kind);
    return kind;
  }

  platform::TempDir tmp{"workfiles"};
  std::string dir;
  std::string openDir;
  WorkFileHooks hooks;
  int parTabFreed = 0;
  std::set<std::string> usedMakros;
};

TEST_F(WorkFilesTest, LayoutLifecycleCarriesItsFilesAlong) {
  ScriptedResponder boxes;
  EXPECT_EQ(GETKINDOFFILE(), FILEKIND_UNDETERMINED);
  EXPECT_EQ(GETLAYFILENAME(), "TMPFILE1");
  EXPECT_EQ(GETCFILE(), -1);
  EXPECT_EQ(ISCHANGEC(), 1);

  // New layout, translated, built, one numbered set made.
  drawing(2, 0, 0);
  ASSERT_EQ(SETKINDOFFILE(0), FILEKIND_LAYOUT);
  translateLayout("v1");
  buildModule("v1");
  write("TMPFILE1.EXE", "prog");
  SETDOSSIMCODE(1);
  write("TMPFILE1.L00", "set0");
  SetParFile(0);
  EXPECT_EQ(GETCFILE(), 2);
  EXPECT_EQ(names(), (std::set<std::string>{"TMPFILE1.DLL", "TMPFILE1.EXE", "TMPFILE1.L00", "TMPFILE1.LC",
                                             "TMPFILE1.LPR", "TMPFILE1.LSG", "TMPFILE1.LST"}));

  // First save: every current TMPFILE1 file takes the document's name.
  save("TEST", 0);
  EXPECT_EQ(names(), (std::set<std::string>{"TEST.DLL", "TEST.EXE", "TEST.L00", "TEST.LC", "TEST.LPR", "TEST.LSG",
                                             "TEST.LST"}));
  EXPECT_EQ(GETLAYFILENAME(), "TEST");
  EXPECT_EQ(ISLOADFILE(), 1);

  // A structural edit and a new translation: the new code goes under TMPFILE1, the saved
  // document's files stay as they are, the default set of the changed drawing among them: the
  // new one is a work file like the tables.
  edit(true);
  EXPECT_EQ(GETLAYFILENAME(), "TMPFILE1");
  EXPECT_EQ(ISDLLSIMCODE(), 0);
  translateLayout("v2");
  EXPECT_EQ(parTabFreed, 1);
  Files f = files();
  EXPECT_EQ(f["TEST.LC"], "v1");
  EXPECT_EQ(f["TMPFILE1.LC"], "v2");
  EXPECT_EQ(f["TEST.LPR"], "v1");
  EXPECT_EQ(f["TMPFILE1.LPR"], "v2");
  EXPECT_EQ(f["TEST.DLL"], "v1");

  // Save under its own name: the new code replaces the old, the module built from the old code goes.
  save("TEST", 0, 0);
  f = files();
  EXPECT_EQ(names(), (std::set<std::string>{"TEST.L00", "TEST.LC", "TEST.LPR", "TEST.LSG", "TEST.LST"}));
  EXPECT_EQ(f["TEST.LC"], "v2");
  EXPECT_EQ(f["TEST.LST"], "v2");
  EXPECT_EQ(f["TEST.LPR"], "v2");
  EXPECT_EQ(f["TEST.L00"], "set0");

  // Open it again: what exists is found.
  ASSERT_EQ(open("TEST", 0), FILEKIND_LAYOUT);
  EXPECT_EQ(GETCFILE(), 2);
  EXPECT_EQ(ISSIMCODE(), 1);
  EXPECT_EQ(ISDLLSIMCODE(), 0);
  EXPECT_EQ(ISDOSSIMCODE(), 1);
  EXPECT_EQ(ISTRANSLATED(), 0);
  EXPECT_EQ(ISPARTABEXIST(), 1);
  EXPECT_EQ(ExistParFile(0), 1);
  EXPECT_EQ(GetFirstFreeParFile(), 1);

  // Save as another name, unchanged: copies, the old name keeps its files.
  save("OTHER", 0);
  f = files();
  for (const char* ext : {".LC", ".LST", ".LSG", ".LPR", ".L00"}) {
    EXPECT_EQ(f["OTHER" + std::string(ext)], f["TEST" + std::string(ext)]) << ext;
    EXPECT_TRUE(f.count("TEST" + std::string(ext))) << ext;
  }

  // Delete the document OTHER.LAY: its files go, the program file stays, TEST is untouched.
  write("OTHER.EXE", "prog");
  DELSIMFILES(dir + "OTHER.LAY", FILEKIND_LAYOUT);
  EXPECT_EQ(names(), (std::set<std::string>{"OTHER.EXE", "TEST.L00", "TEST.LC", "TEST.LPR", "TEST.LSG", "TEST.LST"}));
  EXPECT_TRUE(boxes.boxes.empty());
}

TEST_F(WorkFilesTest, ACopiedModuleIsNoOlderThanTheTablesCopiedWithIt) {
  drawing(2, 0, 0);
  ASSERT_EQ(SETKINDOFFILE(0), FILEKIND_LAYOUT);
  translateLayout("v1");
  buildModule("v1");
  save("TEST", 0);
  ASSERT_EQ(open("TEST", 0), FILEKIND_LAYOUT);
  ASSERT_EQ(ISDLLSIMCODE(), 1);
  // Save as copies every file; the module must not look older than the tables it was built from.
  save("OTHER", 0);
  ASSERT_TRUE(platform::FileExists(dir + "OTHER.DLL"));
  EXPECT_FALSE(platform::WrittenAfter(dir + "OTHER.LST", dir + "OTHER.DLL"));
}

TEST_F(WorkFilesTest, DiscardingTheUnsavedLayoutDeletesItsWorkFiles) {
  drawing(1, 0, 0);
  SETKINDOFFILE(0);
  translateLayout("v1");
  buildModule("v1");
  write("TMPFILE1.L03");
  write("TMPFILE1.EXE");
  write("KEEP.LC");
  DELWORKFILES();
  EXPECT_EQ(names(), (std::set<std::string>{"KEEP.LC", "TMPFILE1.EXE"}));
}

TEST_F(WorkFilesTest, SavingCases) {
  struct Case {
    const char* what;
    void (*before)(WorkFilesTest&);  // after opening TEST
    const char* target;
    std::set<std::string> after;
  } cases[] = {
      {"loaded, unchanged, own name: nothing changes", [](WorkFilesTest&) {}, "TEST",
       {"TEST.DLL", "TEST.EXE", "TEST.L01", "TEST.LC", "TEST.LPR", "TEST.LSG", "TEST.LST", "TMPFILE1.LC"}},
      {"changed, untranslated, own name: the old code and the TMPFILE1 code go",
       [](WorkFilesTest& t) { t.edit(false); }, "TEST", {"TEST.L01", "TEST.LPR"}},
      {"default set out of date: .LPR and what was built go, numbered sets stay",
       [](WorkFilesTest&) { SETCHANGEPAR(1); }, "TEST",
       {"TEST.L01", "TEST.LC", "TEST.LSG", "TEST.LST", "TMPFILE1.LC"}},
      {"changed, saved as a new name: the old name keeps its files", [](WorkFilesTest& t) { t.edit(false); }, "NEU",
       {"TEST.DLL", "TEST.EXE", "TEST.L01", "TEST.LC", "TEST.LPR", "TEST.LSG", "TEST.LST", "NEU.L01", "NEU.LPR"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const std::string& n : names()) platform::DeleteFile(dir + n);
    writeAll("TEST", {".DLL", ".EXE", ".LST", ".LC", ".LSG", ".LPR", ".L01"}, "old");
    write("TMPFILE1.LC", "stale");
    ASSERT_TRUE(TakeWorkNames(dir));  // a leftover of this instance
    drawing(1, 0, 0);
    ASSERT_EQ(open("TEST", 0), FILEKIND_LAYOUT);
    c.before(*this);
    save(c.target, 0, 0);
    EXPECT_EQ(names(), c.after);
    if (std::string(c.what).find("default set") != std::string::npos) {
      EXPECT_EQ(ISPARTABEXIST(), 0);
      EXPECT_EQ(ISCHANGEPAR(0), 0);
    }
  }
}

TEST_F(WorkFilesTest, OpeningFindsWhatIsThere) {
  struct Case {
    std::initializer_list<const char*> exts;
    uint16_t layC, dll, sim;
  } cases[] = {
      {{".DLL", ".LC"}, 0, 0, 0},          // a module without its signal table is no use
      {{".DLL", ".LC", ".LSG"}, 1, 1, 0},
      {{".LC", ".LSG", ".LST"}, 1, 0, 1},
      {{}, 0, 0, 0},
  };
  drawing(1, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "case " << (&c - &cases[0]));
    for (const std::string& n : names()) platform::DeleteFile(dir + n);
    writeAll("TEST", c.exts, "x");
    // Flags of a previous document must not leak into this one.
    SETMAKROCFILE(1);
    SETDLLSIMCODE(1);
    SETSIMCODE(1);
    SETKINDOFFILE(1);
    SETLOADFILENAME("TEST", 0);
    FIND_SIMFILES(SETKINDOFFILE(0));
    EXPECT_EQ(GETCFILE(), c.layC ? 2 : -1);
    EXPECT_EQ(ISDLLSIMCODE(), c.dll);
    EXPECT_EQ(ISSIMCODE(), c.sim);
    EXPECT_EQ(ISDOSSIMCODE(), 1);
  }
}

TEST_F(WorkFilesTest, NamesDifferingOnlyInCaseAreFound) {
  writeAll("test", {".lc", ".lsg", ".lst"}, "x");
  write("TEST.l02");
  drawing(1, 0, 0);
  ASSERT_EQ(open("TEST", 0), FILEKIND_LAYOUT);
  EXPECT_EQ(GETCFILE(), 2);
  EXPECT_EQ(ISSIMCODE(), 1);
  EXPECT_EQ(ExistParFile(2), 1);
  DELSIMFILES(dir + "TEST.LAY", FILEKIND_LAYOUT);
  EXPECT_TRUE(names().empty());
}

TEST_F(WorkFilesTest, TheEmptyNameOfANewDocumentNamesNoFile) {
  // Files whose name is only an extension belong to nobody.
  writeAll("", {".LC", ".LST", ".LSG", ".DLL"}, "x");
  INIT_FILENEW();
  FIND_SIMFILES(FILEKIND_LAYOUT);
  EXPECT_EQ(GETCFILE(), -1);
  drawing(1, 0, 0);
  SETKINDOFFILE(0);
  edit(false);
  // An out-of-date file under the name the document gets would pass for its own at the next open.
  write("FIRST.LST", "stale");
  save("FIRST", 0);
  EXPECT_FALSE(platform::FileExists(dir + "FIRST.LST"));
  INIT_FILENEW();
  SETKINDOFFILE(1);
  SETKINDOFFILE(0);
  DELWORKFILES();
  EXPECT_EQ(names(), (std::set<std::string>{".DLL", ".LC", ".LSG", ".LST"}));
}

TEST_F(WorkFilesTest, MacroWorkFiles) {
  // A saved macro M1 with its files.
  writeAll("M1", {".MST", ".OBJ", ".MC", ".MSG", ".MPR", ".M00", ".M04"}, "x");
  writeAll("TEST", {".LC", ".L00"}, "x");
  drawing(1, 0, 2);
  ASSERT_EQ(open("M1", 1), FILEKIND_MAKRO);
  EXPECT_EQ(GETCFILE(), 1);
  EXPECT_EQ(ISDLLSIMCODE(), 1);
  EXPECT_EQ(ISPARTABEXIST(), 1);
  EXPECT_EQ(ExistParFile(4), 1);
  EXPECT_EQ(GETLAYFILENAME(), "TMPFILE1");
  std::string name;
  EXPECT_EQ(GETMAKROFILENAME(name), 1);
  EXPECT_EQ(name, "M1");

  // Used in layouts: discarding its changes keeps everything.
  usedMakros.insert(dir + "M1");
  edit(false);
  DELWORKFILES();
  EXPECT_EQ(names().size(), 9u);

  // Not used: the regenerable files go, the numbered sets stay with the macro file.
  usedMakros.clear();
  DELWORKFILES();
  EXPECT_EQ(names(), (std::set<std::string>{"M1.M00", "M1.M04", "TEST.L00", "TEST.LC"}));

  // Deleting a layout file while the macro is open deletes layout files.
  DELSIMFILES(dir + "TEST.LAY", FILEKIND_LAYOUT);
  EXPECT_EQ(names(), (std::set<std::string>{"M1.M00", "M1.M04"}));
  DELSIMFILES(dir + "M1", FILEKIND_MAKRO);
  EXPECT_TRUE(names().empty());
}

TEST_F(WorkFilesTest, SavingAChangedMacroDropsItsOutOfDateFiles) {
  writeAll("M1", {".MST", ".OBJ", ".MC", ".MSG", ".MPR", ".M00"}, "x");
  drawing(1, 0, 1);
  ASSERT_EQ(open("M1", 1), FILEKIND_MAKRO);
  edit(true);
  save("M1", 1, 0);
  EXPECT_EQ(names(), (std::set<std::string>{"M1.M00"}));
}

TEST_F(WorkFilesTest, KindOfTheDrawing) {
  ScriptedResponder boxes;
  // Only pins, lines or texts: nothing to decide.
  drawing(0, 0, 0);
  EXPECT_EQ(SETKINDOFFILE(0), 0);
  EXPECT_EQ(GETKINDOFFILE(), FILEKIND_UNDETERMINED);
  // A macro containing a macro.
  drawing(1, 1, 1);
  EXPECT_EQ(SETKINDOFFILE(0), 3);
  EXPECT_EQ(GETKINDOFFILE(), FILEKIND_UNDETERMINED);
  // A macro deleted since the last save does not count.
  drawing(1, 1, 1);
  {
    Layout l;
    GETONLYLAYOUTDAT(l);
    l.hMakroFirst->SaveState = SAVE_REMOVED;
  }
  EXPECT_EQ(SETKINDOFFILE(0), -1);  // an unnamed macro, and no name given
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "ZEDRIX  - 316");
  EXPECT_EQ(GETKINDOFFILE(), FILEKIND_UNDETERMINED);

  // The save dialog gives the macro a name.
  WorkFileHooksInUse().fileSave = [] {
    SETLOADFILENAME("MAK1", 1);
    return 0;
  };
  EXPECT_EQ(SETKINDOFFILE(0), FILEKIND_MAKRO);
  EXPECT_EQ(boxes.boxes.size(), 2u);
  // A save that wrote nothing leaves it unnamed.
  INIT_FILENEW();
  WorkFileHooksInUse().fileSave = [] { return 0; };
  EXPECT_EQ(SETKINDOFFILE(0), -1);
}

TEST_F(WorkFilesTest, KindChangesDeleteTheFilesOfTheKindLeft) {
  ScriptedResponder boxes;
  writeAll("M1", {".MST", ".MC", ".MPR", ".M02"}, "x");
  writeAll("TMPFILE1", {".LC", ".LST", ".L00"}, "x");
  drawing(1, 0, 1);
  ASSERT_EQ(open("M1", 1), FILEKIND_MAKRO);

  // Used in layouts and its last symbol deleted: refused, the kind stays.
  usedMakros.insert(dir + "M1");
  drawing(1, 0, 0);
  EXPECT_EQ(SETKINDOFFILE(0), -1);
  ASSERT_EQ(boxes.boxes.size(), 1u);
  EXPECT_EQ(boxes.boxes[0].caption, "ZEDRIX  - 323");
  EXPECT_NE(boxes.boxes[0].text.find(dir + "M1"), std::string::npos);
  EXPECT_EQ(GETKINDOFFILE(), FILEKIND_MAKRO);

  // Not used: it becomes a layout, its regenerable files go, its numbered set stays.
  usedMakros.clear();
  EXPECT_EQ(SETKINDOFFILE(0), FILEKIND_LAYOUT);
  EXPECT_EQ(names(), (std::set<std::string>{"M1.M02", "TMPFILE1.L00", "TMPFILE1.LC", "TMPFILE1.LST"}));

  // A symbol again: the unsaved layout's code goes.
  drawing(1, 0, 1);
  EXPECT_EQ(SETKINDOFFILE(0), FILEKIND_MAKRO);
  EXPECT_EQ(names(), (std::set<std::string>{"M1.M02", "TMPFILE1.L00"}));
}

TEST_F(WorkFilesTest, CodeAndParameterFlags) {
  SETLAYCFILE(1);
  EXPECT_EQ(ISCHANGEC(), 0);
  EXPECT_EQ(GETCFILE(), 2);
  SETMAKROCFILE(1);
  EXPECT_EQ(GETCFILE(), 1);
  SETCHANGEC(1);
  EXPECT_EQ(GETCFILE(), -1);

  SETLAYCFILE(1);
  SETSIMCODE(1);
  SETDLLSIMCODE(1);
  SETDOSSIMCODE(1);
  // A pending structural edit only counts once it is committed.
  SETTEMPPARCHANGE(1);
  EXPECT_EQ(ISCHANGEPAR(0), 0);
  EXPECT_EQ(ISSIMCODE(), 1);
  WIDERRUFETEMPPARCHANGE();
  EXPECT_EQ(ISCHANGEPAR(1), 0);
  WIDERRUFETEMPPARCHANGE();
  EXPECT_EQ(ISCHANGEPAR(1), 1);
  EXPECT_EQ(parTabFreed, 1);
  EXPECT_EQ(GETTEMPPARCHANGE(), 1);
  EXPECT_EQ(ISCHANGEC(), 0);  // code out of date is left alone
  EXPECT_EQ(GETCFILE(), -1);
  EXPECT_EQ(ISSIMCODE() | ISDLLSIMCODE() | ISDOSSIMCODE(), 0);
}

TEST_F(WorkFilesTest, ParameterSetSlots) {
  writeAll("TEST", {".L00", ".L01", ".L03", ".LPR"}, "x");
  SearchParTabFiles(dir + "TEST", ".LPR", 'L');
  EXPECT_EQ(ISPARTABEXIST(), 1);
  EXPECT_EQ(GetFirstFreeParFile(), 2);
  EXPECT_EQ(ISDELPARFILE(), 1);
  SetParFile(3);  // marked already: the count stays right
  for (int n : {2, 4, 5, 6, 7, 8, 9}) SetParFile(n);
  EXPECT_EQ(GetFirstFreeParFile(), 10);
  EXPECT_EQ(WorkFiles().par.parFileTab.count, 10);
  for (int n = 0; n < 10; ++n) DelParFile(n);
  DelParFile(0);
  EXPECT_EQ(WorkFiles().par.parFileTab.count, 0);
  EXPECT_EQ(ISDELPARFILE(), 0);
  EXPECT_EQ(ExistParFile(10), 0);
  EXPECT_EQ(NumberedParExtension('M', 7), ".M07");
}

TEST_F(WorkFilesTest, ViewingAMacroKeepsTheLayoutsParameterState) {
  writeAll("M1", {".MPR", ".M05"}, "x");
  writeAll("TEST", {".L00"}, "x");
  drawing(1, 0, 0);
  open("TEST", 0);
  int layoutTable = 0, macroTable = 0;
  SETPARAMETERFILEPATH(dir + "TEST.L00");
  SETPARTABEXT(".L00");
  SETPARTABCOMMENT("Satz 0");
  SETHACTUALPARTAB(&layoutTable);
  SETPARTABSELECTED(1);
  SETPARTABCHANGED(1);

  std::vector<std::string> asked;
  WorkFileHooksInUse().querySaveParFile = [&](const std::string& path, const std::string&) {
    asked.push_back(path);
    return 0;
  };
  SETMAKRODOWNPATH(dir + "M1.MAK");
  PrepareParamMakroDown();
  EXPECT_EQ(GETMAKRODOWNPATH(), dir + "M1");
  EXPECT_EQ(ISPARTABSELECTED(), 0);
  EXPECT_EQ(ISPARTABCHANGED(), 0);
  EXPECT_EQ(GETHACTUALPARTAB(), nullptr);
  EXPECT_EQ(ISPARTABEXIST(), 1);
  EXPECT_EQ(ExistParFile(5), 1);
  EXPECT_EQ(ExistParFile(0), 0);

  // A macro set opened and changed while viewing.
  SETHACTUALPARTAB(&macroTable);
  SETPARAMETERFILEPATH(dir + "M1.M05");
  SETPARTABSELECTED(1);
  SETPARTABCHANGED(1);
  int freedBefore = parTabFreed;
  PrepareParamMakroUp();
  EXPECT_EQ(asked, std::vector<std::string>{dir + "M1.M05"});
  EXPECT_EQ(parTabFreed, freedBefore + 1);
  EXPECT_EQ(GETHACTUALPARTAB(), &layoutTable);
  EXPECT_EQ(GETPARAMETERFILEPATH(), dir + "TEST.L00");
  EXPECT_EQ(GETPARTABCOMMENT(), "Satz 0");
  EXPECT_EQ(ExistParFile(0), 1);
  EXPECT_EQ(ExistParFile(5), 0);
}

TEST(DeleteExt, CutsTheExtensionOfTheLastComponent) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {
      {"/a/b/TEST.LAY", "/a/b/TEST"}, {"/a.d/TEST", "/a.d/TEST"}, {"TEST.X.LAY", "TEST.X"},
      {"TEST", "TEST"},               {"/a/b/", "/a/b/"},         {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in);
    std::string p = c.in;
    DeleteExt(p);
    EXPECT_EQ(p, c.out) << c.in;
  }
}

TEST_F(WorkFilesTest, CopyFile) {
  std::string big(200000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 300);
  write("BIG.DLL", big);
  ::chmod((dir + "BIG.DLL").c_str(), 0750);
  EXPECT_EQ(copyfile(dir + "BIG.DLL", dir + "COPY.DLL"), 0);
  EXPECT_EQ(platform::ReadWholeFile(dir + "COPY.DLL").value_or(""), big);
  struct stat st;
  ASSERT_EQ(::stat((dir + "COPY.DLL").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0750u);

  write("EMPTY.LC", "");
  EXPECT_EQ(copyfile(dir + "EMPTY.LC", dir + "COPY.LC"), 0);
  EXPECT_EQ(platform::ReadWholeFile(dir + "COPY.LC").value_or("?"), "");

  // Onto itself, also through another name of the same file: refused, the file stays whole.
  ASSERT_EQ(::link((dir + "BIG.DLL").c_str(), (dir + "SAME.DLL").c_str()), 0);
  EXPECT_NE(copyfile(dir + "BIG.DLL", dir + "BIG.DLL"), 0);
  EXPECT_NE(copyfile(dir + "BIG.DLL", dir + "SAME.DLL"), 0);
  EXPECT_EQ(platform::ReadWholeFile(dir + "BIG.DLL").value_or(""), big);

  EXPECT_EQ(copyfile(dir + "NONE.DLL", dir + "X.DLL"), platform::SYSERR_FILE_NOT_FOUND);
  EXPECT_EQ(copyfile(dir + "BIG.DLL", dir + "NODIR/X.DLL"), platform::SYSERR_PATH_NOT_FOUND);
  EXPECT_FALSE(platform::FileExists(dir + "X.DLL"));
}

TEST_F(WorkFilesTest, SavingAcrossFileSystemsMovesTheFiles) {
  // The document is saved into a directory on another file system than the work files.
  const char* other = "/dev/shm";
  struct stat a, b;
  if (::stat(other, &b) != 0 || ::stat(dir.c_str(), &a) != 0 || a.st_dev == b.st_dev)
    GTEST_SKIP() << "no second file system";
  char tmpl[] = "/dev/shm/tessel-workfiles-XXXXXX";
  if (!::mkdtemp(tmpl)) GTEST_SKIP() << "no second file system";
  std::string target = std::string(tmpl) + "/";
  drawing(1, 0, 0);
  SETKINDOFFILE(0);
  translateLayout("v1");
  SAVENEWFILE(target, "FAR", 1);
  EXPECT_TRUE(names().empty());
  for (const char* ext : {".LC", ".LST", ".LSG", ".LPR"})
    EXPECT_EQ(platform::ReadWholeFile(target + "FAR" + ext).value_or(""), "v1") << ext;
  platform::RemoveTree(target);
}

TEST_F(WorkFilesTest, NewDocumentResetsEverything) {
  SETINSIM(1);
  SETSHOWNODE(1);
  SETLOADFILENAME("TEST", 1);
  SETSAVEWERTENAME("WERTE");
  SETPARTABSELECTED(1);
  SetParFile(2);
  INIT_FILENEW();
  EXPECT_EQ(GETINSIM(), 0);
  EXPECT_EQ(GETSHOWNODE(), 0);
  EXPECT_EQ(ISLOADFILE(), 0);
  EXPECT_EQ(GETLOADFILENAME(), "");
  EXPECT_EQ(GETSAVEWERTENAME(), "TMPFILE1");
  std::string base;
  EXPECT_EQ(GETPARFILENAME(base, 1), 0);
  EXPECT_EQ(base, "TMPFILE1");
  EXPECT_EQ(GETPARFILENAME(base, 0), 0);
  EXPECT_EQ(base, "");
  EXPECT_EQ(ISPARTABSELECTED(), 0);
  EXPECT_EQ(ISDELPARFILE(), 0);
}

}  // namespace
