/*
 * Checks how form files are read, first on byte images built by hand, then on the form file that
 * ships with the program, and last through the output of tessel-cli dump. Reading takes three
 * steps in a fixed order: READFORMTAB loads the directory, SEEKFORMULAR selects a form by name,
 * and READFORMULAR or ReadFormularImage loads the body of that form. The steps share the one state
 * behind FormFile(), so a later call sees what an earlier one left there. Refusals are checked by
 * return code and by the captions of the message boxes, which a ScriptedResponder collects.
 */
#include "params/formfile.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/testsupport/byte_fields.h"
#include "platform/testsupport/scripted_responder.h"
#include "platform/testsupport/run_cli.h"
#include "platform/testsupport/temp_dir.h"

using platform::ScriptedResponder;

namespace {

// Bytes of a form file, put together field by field.
struct Bytes : platform::ByteFields<Bytes> {
  // The explicit length 14 takes in the terminating NUL of the literal. The identifier is 13
  // letters plus that NUL, and the reader checks the NUL too.
  Bytes& id() { return raw(std::string("FORMULARDATEI", 14)); }
  // L counts the bytes of the body alone, without these 11 bytes of name and length. The next
  // form's head starts L bytes after this one ends.
  Bytes& formHead(const std::string& name, unsigned L) { return field(name, 9).u16(L); }
  // These 8 bytes open every well-formed body. A body with its arrays therefore needs 8 + 17 *
  // icnt + 42 * pcnt bytes, which is where the 8, 17 and 42 in the tests' lengths come from.
  Bytes& bodyHead(const std::string& abtast, unsigned icnt, unsigned pcnt) { return field(abtast, 4).u16(icnt).u16(pcnt); }
  Bytes& wert(const std::string& v) { return field(v, 17); }
  Bytes& param(const std::string& v, const std::string& name) { return field(v, 17).field(name, 25); }
};

// PT1 (one input, one parameter) and SIN (nothing), as a form editor writes them.
Bytes TwoForms() {
  // Offsets matter to the tests that cut or patch this image: the identifier and count take 16
  // bytes, PT1 has its head at 16 and its 67 byte body at 27, SIN has its head at 94 and its 8
  // byte body at 105. The whole is 113 bytes long.
  Bytes f;
  f.id().u16(2);
  f.formHead("PT1", 8 + 17 + 42).bodyHead("1", 1, 1).wert("0.5").param("2.5", "Verstaerkung");
  f.formHead("SIN", 8).bodyHead("3", 0, 0);
  return f;
}

class FormFileTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir = tmp.dir();
    path = dir + "PANELS.FRM";
  }
  // Replaces the file at path, so one test can swap the contents between two reads. A failed
  // ASSERT leaves only this helper, not the test that called it.
  void write(const Bytes& bytes) {
    platform::File f = platform::File::Create(path);
    ASSERT_TRUE(f.write(bytes.b.data(), bytes.b.size()));
  }
  // The body of the form found last, read from the file or from the whole file read once before
  // (as the default set reads it for all its blocks): both readers check the same.
  int readBody(bool once) {
    // Both ways need a form selected by SEEKFORMULAR beforehand. They give 1 on success and -1 on
    // failure, and an image that cannot be loaded counts as -1 as well.
    if (!once) return READFORMULAR(path);
    FormFileImage image;
    return LoadFormFileImage(path, image) == 0 ? ReadFormularImage(image) : -1;
  }
  // Tests compare the whole list, so a second, unexpected box fails them just as a wrong caption
  // does.
  static std::vector<std::string> captions(const ScriptedResponder& r) {
    std::vector<std::string> out;
    for (const auto& box : r.boxes) out.push_back(box.caption);
    return out;
  }
  platform::TempDir tmp{"formfile"};
  std::string dir, path;
};

TEST_F(FormFileTest, ReadsTheDirectoryAndTheBodies) {
  ScriptedResponder r;
  write(TwoForms());
  ASSERT_EQ(READFORMTAB(path), 0);
  const FormFileState& s = FormFile();
  ASSERT_EQ(s.FormularZahl, 2);
  EXPECT_EQ(FormFieldText(s.FormularTab[0].name, FORMNAME_LEN), "PT1");
  EXPECT_EQ(s.FormularTab[0].L, 67);
  EXPECT_EQ(s.FormularTab[1].L, 8);

  // The return value only says whether the name was found. The position goes to Formular.index and
  // counts from 0, so SIN, the second form, gets 1.
  ASSERT_EQ(SEEKFORMULAR("SIN"), 1);
  EXPECT_EQ(s.Formular.index, 1);
  ASSERT_EQ(READFORMULAR(path), 1);
  EXPECT_EQ(FormFieldText(s.Formular.AbtastText, ABTASTTEXT_LEN), "3");
  EXPECT_EQ(s.Formular.pcnt, 0);
  EXPECT_EQ(s.Formular.icnt, 0);
  EXPECT_TRUE(s.Formular.Names.empty());

  ASSERT_EQ(SEEKFORMULAR("PT1"), 1);
  ASSERT_EQ(readBody(true), 1);
  // This has to be a copy. FormFile() holds a single Formular, and the READFORMULAR below
  // overwrites it; through a reference the comparison would check the record against itself.
  const FormularRecord once = s.Formular;
  ASSERT_EQ(READFORMULAR(path), 1);
  EXPECT_EQ(once.Names, s.Formular.Names);
  EXPECT_EQ(once.Werte, s.Formular.Werte);
  EXPECT_EQ(once.InWerte, s.Formular.InWerte);
  EXPECT_EQ(FormFieldText(once.AbtastText, ABTASTTEXT_LEN), "1");
  EXPECT_EQ(FormFieldText(s.Formular.name, FORMNAME_LEN), "PT1");
  EXPECT_EQ(s.Formular.icnt, 1);
  EXPECT_EQ(s.Formular.pcnt, 1);
  EXPECT_EQ(FormWertAt(s.Formular.InWerte, 0), "0.5");
  EXPECT_EQ(FormWertAt(s.Formular.Werte, 0), "2.5");
  EXPECT_EQ(FormNameAt(s.Formular.Names, 0), "Verstaerkung");
  // The arrays hold fixed-width entries back to back, 25 bytes for a name and 17 for a value, so
  // with one parameter the sizes are exactly one entry each.
  EXPECT_EQ(s.Formular.Names.size(), 25u);
  EXPECT_EQ(s.Formular.Werte.size(), 17u);

  // Lookups compare with regard to case.
  EXPECT_EQ(SEEKFORMULAR("pt1"), 0);
  // Neither a prefix nor a name with a trailing blank matches: the comparison covers the whole
  // name.
  EXPECT_EQ(SEEKFORMULAR("PT"), 0);
  EXPECT_EQ(SEEKFORMULAR("PT1 "), 0);
  EXPECT_TRUE(r.boxes.empty());
}

TEST_F(FormFileTest, InputsComeBeforeTheParametersAndLengthsStepFromFormToForm) {
  ScriptedResponder r;
  Bytes f;
  // The first body below needs 8 + 34 + 42 = 84 bytes but declares 89, with five filler bytes at
  // its end. A reader that stepped by the counts would look for the next head five bytes too
  // early.
  f.id().u16(3);
  // A body longer than its counts need: the next form is found by L, not by the counts.
  f.formHead("ADD2", 8 + 2 * 17 + 42 + 5).bodyHead("2", 2, 1).wert("1").wert("-1").param("7", "Faktor").raw("xxxxx");
  f.formHead("ADD2", 8).bodyHead("9", 0, 0);  // a second form of the same name is never found
  f.formHead("LAST", 8 + 84).bodyHead("1", 0, 2).param("1e-3", "Zeit").param("0", "RESERVIERT");
  write(f);
  ASSERT_EQ(READFORMTAB(path), 0);
  ASSERT_EQ(SEEKFORMULAR("ADD2"), 1);
  EXPECT_EQ(FormFile().Formular.index, 0);
  ASSERT_EQ(READFORMULAR(path), 1);
  // A reference this time, so after LAST is selected and read further down, form shows that form's
  // values without being fetched again.
  const FormularRecord& form = FormFile().Formular;
  EXPECT_EQ(FormWertAt(form.InWerte, 0), "1");
  EXPECT_EQ(FormWertAt(form.InWerte, 1), "-1");
  EXPECT_EQ(FormWertAt(form.Werte, 0), "7");
  EXPECT_EQ(FormNameAt(form.Names, 0), "Faktor");
  EXPECT_EQ(FormWertAt(form.InWerte, 2), "");  // past the array

  ASSERT_EQ(SEEKFORMULAR("LAST"), 1);
  ASSERT_EQ(READFORMULAR(path), 1);
  EXPECT_EQ(FormWertAt(form.Werte, 0), "1e-3");
  EXPECT_EQ(FormNameAt(form.Names, 1), "RESERVIERT");
  // LAST has two parameters, Zeit and RESERVIERT. The one labelled RESERVIERT is not counted as
  // visible, which leaves 1.
  EXPECT_EQ(form.visible, 1);
  EXPECT_TRUE(r.boxes.empty());
}

TEST_F(FormFileTest, FieldsWithoutANulEndOnTheirLastByte) {
  ScriptedResponder r;
  Bytes f;
  // Each text below fills its field to the last byte and leaves no room for a NUL. The reader
  // gives up that last character: nine letters in the 9 byte name come back as eight, the 17
  // characters of a value as 16, and the 25 of a parameter name as 24.
  f.id().u16(1);
  f.formHead("ABCDEFGHI", 8 + 17 + 42)
      .bodyHead("1234", 1, 1)
      .wert("0123456789ABCDEFG")
      .param("9876543210987654X", "abcdefghijklmnopqrstuvwxY");
  write(f);
  ASSERT_EQ(READFORMTAB(path), 0);
  EXPECT_EQ(FormFieldText(FormFile().FormularTab[0].name, FORMNAME_LEN), "ABCDEFGH");
  // The shortened name is also the one to search for.
  ASSERT_EQ(SEEKFORMULAR("ABCDEFGH"), 1);
  ASSERT_EQ(READFORMULAR(path), 1);
  const FormularRecord& form = FormFile().Formular;
  EXPECT_EQ(FormFieldText(form.AbtastText, ABTASTTEXT_LEN), "123");
  EXPECT_EQ(FormWertAt(form.InWerte, 0), "0123456789ABCDEF");
  EXPECT_EQ(FormWertAt(form.Werte, 0), "9876543210987654");
  EXPECT_EQ(FormNameAt(form.Names, 0), "abcdefghijklmnopqrstuvwx");
  EXPECT_TRUE(r.boxes.empty());
}

TEST_F(FormFileTest, DamagedDirectoriesAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
    const char* caption;
  };
  Bytes twoForms = TwoForms();
  Bytes oneLetter = twoForms;
  // Offset 4 is the U of the identifier, so the file now starts with FORMOLARDATEI.
  oneLetter.b[4] = 'O';
  Bytes noNul = twoForms;
  // Offset 13 is the identifier's closing NUL. The 13 letters before it still match, so only a
  // comparison over all 14 bytes notices the change.
  noNul.b[13] = 'X';
  Bytes shortHead;
  shortHead.raw("FORMULAR");
  Bytes countPastEnd;
  countPastEnd.id().u16(3).formHead("SIN", 8).bodyHead("1", 0, 0);
  Bytes hugeCount;
  hugeCount.id().u16(65535).formHead("SIN", 8).bodyHead("1", 0, 0);
  Bytes lengthPastEnd;
  // L says 9, yet only 8 bytes follow the head: the smallest possible overrun.
  lengthPastEnd.id().u16(1).formHead("SIN", 9).bodyHead("1", 0, 0);
  Bytes cutInHead;
  // The second head stops after 5 of its 11 bytes, before its length field.
  cutInHead.id().u16(2).formHead("SIN", 8).bodyHead("1", 0, 0).field("P", 5);
  Bytes truncated = twoForms;
  truncated.b.resize(truncated.b.size() - 1);
  Case cases[] = {
      {"identifier differs in one letter", oneLetter, "ZEDRIX  - 301"},
      {"identifier without its NUL", noNul, "ZEDRIX  - 301"},
      {"shorter than the identifier", shortHead, "ZEDRIX  - 301"},
      {"more forms counted than there are", countPastEnd, "ZEDRIX  - 327"},
      {"a count no file of this size can hold", hugeCount, "ZEDRIX  - 327"},
      {"a body length past the end", lengthPastEnd, "ZEDRIX  - 327"},
      {"cut inside a form's head", cutInHead, "ZEDRIX  - 327"},
      {"last body cut short", truncated, "ZEDRIX  - 327"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A good file is read before each damaged one, so the state holds two forms when the bad read
    // starts. Without that, the checks for an emptied directory would pass even if the reader
    // cleared nothing.
    write(TwoForms());
    ASSERT_EQ(READFORMTAB(path), 0);
    write(c.bytes);
    ScriptedResponder r;
    EXPECT_EQ(READFORMTAB(path), -1);
    EXPECT_EQ(captions(r), std::vector<std::string>{c.caption});
    // Nothing of the file read before is left.
    EXPECT_EQ(FormFile().FormularZahl, 0);
    EXPECT_EQ(SEEKFORMULAR("SIN"), 0);
  }
  ScriptedResponder r;
  // A file that does not exist gives the same caption as one with a wrong identifier.
  EXPECT_EQ(READFORMTAB(dir + "NONE.FRM"), -1);
  EXPECT_EQ(captions(r), std::vector<std::string>{"ZEDRIX  - 301"});
}

TEST_F(FormFileTest, BodiesShorterThanTheirCountsAreRefused) {
  struct Case {
    const char* what;
    Bytes bytes;
  };
  Bytes paramsPastL;
  // In this case and the next the bytes are present in the file, but L does not cover them. Here L
  // is 25 while one parameter needs 8 + 42 = 50; below, L is 24 while one input needs 8 + 17 = 25.
  // The limit is therefore L and not the end of the file.
  paramsPastL.id().u16(1).formHead("P", 8 + 17).bodyHead("1", 0, 1).param("1", "K");
  Bytes inputsPastL;
  inputsPastL.id().u16(1).formHead("P", 8 + 16).bodyHead("1", 1, 0).wert("0");
  Bytes lShorterThanHead;
  lShorterThanHead.id().u16(1).formHead("P", 3).raw(std::string("1\0\0", 3));
  Bytes hugeCounts;
  // The counts ask for 8 + 65535 * 59 = 3866573 bytes from a body of 8. The sum does not fit into
  // 16 bits, so the check must be made in a wider type.
  hugeCounts.id().u16(1).formHead("P", 8).bodyHead("1", 65535, 65535);
  Case cases[] = {
      {"parameters past L", paramsPastL},
      {"inputs past L", inputsPastL},
      {"L shorter than the body's head", lShorterThanHead},
      {"counts far past L", hugeCounts},
  };
  for (bool once : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (once ? ", file read once" : ""));
      write(c.bytes);
      ScriptedResponder r;
      // The directory read accepts these files, because it steps by L and does not look at the
      // counts. The refusal comes with the body.
      ASSERT_EQ(READFORMTAB(path), 0);
      ASSERT_EQ(SEEKFORMULAR("P"), 1);
      EXPECT_EQ(readBody(once), -1);
      ASSERT_EQ(captions(r), std::vector<std::string>{"ZEDRIX  - 13"});
      EXPECT_NE(r.boxes[0].text.find(path), std::string::npos);
      // A refused body leaves no counts or names behind that could be taken for a form without
      // errors.
      EXPECT_EQ(FormFile().Formular.pcnt, 0);
      EXPECT_TRUE(FormFile().Formular.Names.empty());
    }
  }
}

TEST_F(FormFileTest, AFileChangedSinceItsDirectoryWasReadIsNotTrusted) {
  // Directory and selection are set up once, here. The loops below replace the file but do not
  // repeat READFORMTAB or SEEKFORMULAR, so each body read works with an outdated directory that
  // places SIN second.
  write(TwoForms());
  ASSERT_EQ(READFORMTAB(path), 0);
  ASSERT_EQ(SEEKFORMULAR("SIN"), 1);
  struct Case {
    const char* what;
    Bytes bytes;
    const char* caption;
  };
  Bytes swapped;
  // Built to have the same size and the same offsets as the first file: the head at 94 again has
  // length 8, but now belongs to PT1. Only the name tells that the selected form is no longer
  // there.
  swapped.id().u16(2).formHead("SIN", 67).bodyHead("3", 1, 1).wert("0").param("0", "x");
  swapped.formHead("PT1", 8).bodyHead("1", 0, 0);
  Bytes cut = TwoForms();
  // 100 bytes end inside the head of SIN, which runs from 94 to 104.
  cut.b.resize(100);
  Bytes other;
  other.raw("PARAMETERDATEI").raw(std::string(30, '\0'));
  Case cases[] = {
      {"forms in another order", swapped, "ZEDRIX  - 13"},
      {"cut short", cut, "ZEDRIX  - 13"},
      {"no form file any more", other, "ZEDRIX  - 301"},
  };
  for (bool once : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (once ? ", file read once" : ""));
      write(c.bytes);
      ScriptedResponder r;
      EXPECT_EQ(readBody(once), -1);
      EXPECT_EQ(captions(r), std::vector<std::string>{c.caption});
    }
  }
}

TEST_F(FormFileTest, AnEmptyFormFileHasNoForms) {
  Bytes f;
  f.id().u16(0);
  write(f);
  EXPECT_EQ(READFORMTAB(path), 0);
  EXPECT_EQ(SEEKFORMULAR(""), 0);
  // With no form selected there is no body to read, although the file itself is in order.
  EXPECT_EQ(READFORMULAR(path), -1);
}

TEST(FormArrays, LockingAnArrayThatDoesNotExistReportsMemory) {
  ScriptedResponder r;
  FormArray names;
  // An array without entries cannot be locked. The result is a null pointer and the one box that
  // is expected at the end; the allocations and the second lock add none.
  EXPECT_EQ(NAMELOCK(names), nullptr);
  ASSERT_NE(NAMEALLOC(names, 3), nullptr);
  EXPECT_EQ(names.size(), 75u);
  EXPECT_EQ(NAMELOCK(names), names.data());
  FormArray werte;
  ASSERT_NE(WERTALLOC(werte, 2), nullptr);
  EXPECT_EQ(werte.size(), 34u);
  ASSERT_EQ(r.boxes.size(), 1u);
  EXPECT_EQ(r.boxes[0].caption, "ZEDRIX  - 317");
}

// ---- the form file the project ships ------------------------------------------------------------

struct ReferenceBlock {
  int inputs = 0;
  // defaults and hidden run in parallel: entry i of both describes parameter i.
  std::vector<double> defaults;
  std::vector<bool> hidden;
};

// The block table of the block-model libraries' reference page: one line per parameter.
std::map<std::string, ReferenceBlock> ReferenceTable() {
  // Falls back to the current directory when the variable is not set. If the page cannot be opened
  // the table stays empty, and the size check in the test that uses it reports that.
  const char* source = std::getenv("TESSEL_SOURCE_DIR");
  std::ifstream page(std::string(source ? source : ".") + "/blocks/blockset/README.md");
  std::map<std::string, ReferenceBlock> blocks;
  std::string line;
  bool inside = false, header = true;
  while (std::getline(page, line)) {
    // Only the first fenced section counts: its opening fence switches reading on, the next fence
    // ends the loop. The first line inside holds the column titles and is skipped.
    if (line.rfind("```", 0) == 0) {
      if (inside) break;
      inside = true;
      continue;
    }
    if (!inside) continue;
    if (header) {
      header = false;
      continue;
    }
    std::istringstream fields(line);
    std::string library, block, index, name, value, hidden;
    int inputs = -1, outputs = -1;
    // A line with fewer than eight columns, or with text where a number belongs, is passed over.
    if (!(fields >> library >> block >> inputs >> outputs >> index >> name >> value >> hidden)) continue;
    ReferenceBlock& b = blocks[block];
    b.inputs = inputs;
    // A block without parameters has one line with "-" as its index. It still gets its entry and
    // its number of inputs, but no defaults.
    if (index != "-") {
      b.defaults.push_back(std::stod(value));
      b.hidden.push_back(hidden == "yes");
    }
  }
  return blocks;
}

double ParseValue(std::string_view text) {
  std::istringstream in{std::string(text)};
  // The file writes numbers with a decimal point, so the classic locale is set here whatever the
  // global one is.
  in.imbue(std::locale::classic());
  double v = 0;
  in >> v;
  EXPECT_FALSE(in.fail()) << text;
  return v;
}

TEST(ShippedFormFile, HasAFormForEveryShippedBlock) {
  ScriptedResponder r;
  ASSERT_NE(std::getenv("TESSEL_PROGRAM_DIR"), nullptr);
  // INIT_PARAM loads the directory and sets FormPath, so no READFORMTAB is needed before the
  // searches below.
  ASSERT_EQ(INIT_PARAM(), 0);
  const std::string path = FormFile().FormPath;

  std::map<std::string, ReferenceBlock> table = ReferenceTable();
  const char* shipped[] = {"IMPULS", "SPRUNG", "DREIECK", "IP_ADU", "AND", "OR",  "NOT",    "ABSG",  "BEGRENZ",
                           "P",      "I",      "D",       "PT1",    "ADD", "SUB", "MULT", "DIVID", "SIN",
                           "WURZEL", "IP_DAU"};
  // Equal size here, together with the lookup of each name in the loop, means that page and list
  // hold exactly the same blocks. It must be an ASSERT, as table[name] would add an empty entry
  // for a missing block.
  ASSERT_EQ(table.size(), std::size(shipped));
  EXPECT_EQ(FormFile().FormularZahl, std::size(shipped));
  for (const char* name : shipped) {
    SCOPED_TRACE(name);
    ASSERT_TRUE(table.count(name));
    const ReferenceBlock& ref = table[name];
    ASSERT_EQ(SEEKFORMULAR(name), 1);
    ASSERT_EQ(READFORMULAR(path), 1);
    const FormularRecord& form = FormFile().Formular;
    EXPECT_EQ(FormFieldText(form.AbtastText, ABTASTTEXT_LEN), "1");
    EXPECT_EQ(form.icnt, ref.inputs);
    for (size_t i = 0; i < form.icnt; ++i) EXPECT_EQ(FormWertAt(form.InWerte, i), "0");
    ASSERT_EQ(form.pcnt, ref.defaults.size());
    size_t visible = 0;
    for (size_t i = 0; i < form.pcnt; ++i) {
      EXPECT_EQ(ParseValue(FormWertAt(form.Werte, i)), ref.defaults[i]) << "parameter " << i;
      std::string_view label = FormNameAt(form.Names, i);
      EXPECT_FALSE(label.empty());
      // The else belongs to this if: the gtest macro is written so that it does not capture a
      // following else.
      if (ref.hidden[i]) EXPECT_EQ(label, "RESERVIERT") << "parameter " << i;
      else ++visible;
    }
    // Working values come after everything the engineer sets.
    EXPECT_EQ(FormVisibleCount(form), visible);
  }
  EXPECT_TRUE(r.boxes.empty());
}

}  // namespace

// ---- tessel-cli dump ------------------------------------------------------------------------------

struct CliResult {
  int status = -1;
  std::string out;  // standard output and error together
};

CliResult RunCli(const std::string& args) {
  platform::CliRun r = platform::RunTesselCli(args);
  // The error output is appended after the standard output, so the order of lines between the two
  // is lost. The tests only search for text within it.
  return {r.status, r.out + r.err};
}

TEST_F(FormFileTest, DumpListsEveryFormAndRefusesDamagedFiles) {
  const char* programDir = std::getenv("TESSEL_PROGRAM_DIR");
  // Without a built tessel-cli the test is skipped rather than failed.
  if (!programDir || !platform::FileExists(std::string(programDir) + "/tessel-cli")) GTEST_SKIP() << "no tessel-cli";
  write(TwoForms());
  CliResult text = RunCli("dump '" + path + "'");
  EXPECT_EQ(text.status, 0) << text.out;
  EXPECT_NE(text.out.find("form 0  name \"PT1\"  L 67  AbtastText \"1\"  icnt 1  pcnt 1  visible 1"), std::string::npos)
      << text.out;
  EXPECT_NE(text.out.find("  param 0  value \"2.5\"  name \"Verstaerkung\""), std::string::npos) << text.out;
  CliResult json = RunCli("dump --json '" + path + "'");
  EXPECT_EQ(json.status, 0);
  EXPECT_NE(json.out.find("{\"name\": \"SIN\", \"L\": 8, \"AbtastText\": \"3\", \"icnt\": 0, \"pcnt\": 0,"),
            std::string::npos)
      << json.out;

  Bytes damaged = TwoForms();
  // 30 bytes end three bytes into the body of PT1, so the directory read already refuses the file.
  damaged.b.resize(30);
  write(damaged);
  CliResult refused = RunCli("dump '" + path + "'");
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.out.find("ZEDRIX  - 327"), std::string::npos) << refused.out;
}
