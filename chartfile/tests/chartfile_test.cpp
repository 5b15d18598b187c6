// Diagram files: what SAVEDIAGRAM writes and what the reader accepts, both against bytes written
// out here field by field.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "chartfile/chartfile.h"
#include "chartkit/cursor.h"
#include "chartfile/diagreader.h"
#include "chartkit/chartkit.h"
#include "platform/testsupport/byte_fields.h"
#include "platform/testsupport/file_size_limit.h"
#include "platform/testsupport/run_cli.h"

namespace fs = std::filesystem;

namespace {

// Builds the expected files independently of the encoder, so an error shared by writer and reader
// still shows up.
struct Bytes : platform::ByteFields<Bytes> {
  Bytes& zeros(size_t n) { return raw(std::string(n, '\0')); }
  // The 21 bytes of a DiagramFlags after DIAGRAM_INIT: 2 + 2 + 4 + 1 + 6 * 2. Scale, origin,
  // general view and move axis start at 1.
  Bytes& flags() { return u16(0).u16(1).i32(0).u8(0).u16(1).u16(1).u16(1).u16(0).u16(0).u16(0); }
  // The start of every diagram file, with an initialised record holding `curves` curves.
  Bytes& head(unsigned curves) {
    // 58 characters, a NUL and 41 spaces make the 100 bytes of the identification block.
    raw("Windows Anwenderprogramm Varlo, Version 1.0, Diagrammdatei").u8(0).raw(std::string(41, ' '));
    // These two bytes are at 100 and 101, so the record starts at 102.
    u8(0x1A).u8(0);
    // The 452 record bytes: 33 title, 1 count, 74 + 126 groups and host data, 42 flags, 48 ranges
    // and rectangle, 4 percentages, 124 scaling. With the 102 before them the head is 554 bytes
    // long.
    zeros(33).u8(curves).zeros(74 + 126).flags().flags().zeros(40 + 8).u16(100).u16(100).zeros(124);
    return *this;
  }
  // A curve section: attributes all `mark`, a header with label `label`, type, pairs or triples and
  // count, and zero ranges.
  Bytes& section(char mark, char label, unsigned type, bool pairs, uint32_t count) {
    raw(std::string(48, mark));
    // Within the header, which follows the 48 attribute bytes, the count is at 4 + 33 + 134 = 171.
    i32(label).field(std::string(1, label), 33).zeros(6 + 128).i32(static_cast<int32_t>(count));
    // The type is at 175 + 78 = 253 and the pair flag at 254; the refusal cases below patch these
    // offsets.
    zeros(33 + 33 + 12).u8(type).u16(pairs ? 1 : 0).zeros(33 + 33).i32(1);
    // Triples add a 33-byte text here and 20 bytes of ranges at the end, so a section takes 467
    // bytes instead of 414.
    if (!pairs) zeros(33);
    return zeros(pairs ? 40 : 60);
  }
};

// Records the text of every message box instead of showing it. The context points back at this
// object, so it must stay where it was constructed.
struct Host {
  BlmHost host{};
  std::vector<std::string> boxes;
  Host() {
    host.size = sizeof host;
    host.context = this;
    host.message_box = [](void* ctx, const char* text, const char*, uint32_t) {
      static_cast<Host*>(ctx)->boxes.push_back(text);
      return BLM_ID_OK;
    };
  }
};

class ChartfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name keep tests that run at the same time out of each other's
    // directories.
    dir_ = fs::temp_directory_path() / ("chartfile_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Initialising sets every field, so the file name and directory have to be filled in after it.
    DIAGRAM_INIT(&d_);
    std::strcpy(d_.fileName, "KURVEN.DIA");
    std::strcpy(d_.directory, dir_.c_str());
  }
  void TearDown() override {
    // The curves come from AddCurve and not from the library, so they are released here, each part
    // in the form in which it was allocated.
    for (CurveRecord* c : curves_) {
      delete[] static_cast<unsigned char*>(c->header->hMemValueAnchor);
      delete c->header;
      delete c;
    }
    fs::remove_all(dir_);
  }

  // Appends a curve whose set holds `values` (components in order) stored in `type`.
  void AddCurve(char mark, char label, uint8_t type, bool pairs, const std::vector<std::string>& components) {
    auto* s = new MEASUREDVALUESET{};
    s->Id = static_cast<uint8_t>(label);
    std::memset(s->strLabel, 0x77, sizeof s->strLabel);  // bytes after the NUL carry no meaning
    s->strLabel[0] = label;
    s->strLabel[1] = '\0';
    s->Type = type;
    s->bTupel = pairs ? 1 : 0;
    s->Figure = 1;
    std::string block;
    for (const std::string& c : components) block += c;
    // Components are counted singly: six of them give 3 pairs or 2 triples.
    s->Count = static_cast<uint32_t>(components.size() / (pairs ? 2 : 3));
    // The extra byte keeps the block from being empty for a set without values.
    auto* values = new unsigned char[block.size() + 1];
    std::memcpy(values, block.data(), block.size());
    s->hMemValueAnchor = values;
    auto* c = new CurveRecord{};
    c->header = s;
    std::memset(c->attributes, mark, sizeof c->attributes);
    // The list and curves_ hold the same curves in the same order. curveCount has to grow with
    // them, since a save refuses a count that differs from the list.
    if (curves_.empty()) d_.firstCurve = c;
    else curves_.back()->next = c;
    curves_.push_back(c);
    ++d_.curveCount;
  }

  std::string File() const {
    std::ifstream in(dir_ / "KURVEN.DIA", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  static std::string I16(int v) { return Bytes().u16(static_cast<uint16_t>(v)).b; }
  // An 80-bit extended value, low byte first: the 64-bit mantissa with its explicit leading 1,
  // then sign and exponent. Mantissa 0x8000000000000000 is 1.0 with exponent 0x3FFF and 2.0 with
  // 0x4000.
  static std::string Ext(uint64_t mantissa, unsigned signExp) {
    Bytes b;
    for (int i = 0; i < 8; ++i) b.u8(static_cast<unsigned>(mantissa >> (8 * i)));
    return b.u16(signExp).b;
  }

  fs::path dir_;
  DiagramRecord d_;
  std::vector<CurveRecord*> curves_;
  Host host_;
};

TEST_F(ChartfileTest, ADiagramWithoutCurvesIsTheHeadAlone) {
  ASSERT_EQ(SAVEDIAGRAM(&host_.host, &d_), 1);
  EXPECT_EQ(File(), Bytes().head(0).b);
  EXPECT_EQ(File().size(), 554u);
  EXPECT_EQ(d_.openFile, nullptr);
  EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(ChartfileTest, ValuesOfAllCurvesInterleaveAndExhaustedCurvesArePassedOver) {
  // A with 3 values and B with 1: A0, B0, A1, A2. C has none and contributes its section only.
  AddCurve('a', 'A', VALTYPE_INT16, true, {I16(1), I16(-1), I16(2), I16(-2), I16(3), I16(-3)});
  AddCurve('b', 'B', VALTYPE_INT16, true, {I16(10), I16(-10)});
  AddCurve('c', 'C', VALTYPE_INT16, true, {});
  ASSERT_EQ(SAVEDIAGRAM(&host_.host, &d_), 1);
  Bytes want;
  want.head(3).section('a', 'A', 2, true, 3).section('b', 'B', 2, true, 1).section('c', 'C', 2, true, 0);
  want.raw(I16(1) + I16(-1) + I16(10) + I16(-10) + I16(2) + I16(-2) + I16(3) + I16(-3));
  // Four pairs are stored in all, each of two 2-byte components; the empty curve still adds its
  // 414 bytes.
  EXPECT_EQ(File().size(), 554u + 3 * 414 + 4 * 4);
  EXPECT_EQ(File(), want.b);
}

TEST_F(ChartfileTest, TriplesOf10ByteValuesTakeTheirZAxisAndZRange) {
  const std::string one = Ext(0x8000000000000000ull, 0x3FFF), two = Ext(0x8000000000000000ull, 0x4000);
  AddCurve('t', 'T', VALTYPE_EXTENDED, false, {one, two, one, two, two, one});
  ASSERT_EQ(SAVEDIAGRAM(&host_.host, &d_), 1);
  Bytes want;
  want.head(1).section('t', 'T', 9, false, 2).raw(one + two + one + two + two + one);
  // Two triples of three 10-byte components give 30 * 2 bytes of values.
  EXPECT_EQ(File().size(), 554u + 467 + 30 * 2);
  EXPECT_EQ(File(), want.b);
}

TEST_F(ChartfileTest, RefusedDiagramsWriteNothing) {
  struct Case {
    const char* name;
    void (*spoil)(DiagramRecord&);
  };
  // The 13 letters of the first case fill fileName completely and leave no room for a NUL. The
  // type case must stay last, because it changes a header that all cases share.
  const std::vector<Case> cases = {
      {"a name that fills its field", [](DiagramRecord& d) { std::memcpy(d.fileName, "ABCDEFGHIJKLM", 13); }},
      {"no name", [](DiagramRecord& d) { d.fileName[0] = '\0'; }},
      {"more curves counted than listed", [](DiagramRecord& d) { d.curveCount = 2; }},
      {"fewer curves counted than listed", [](DiagramRecord& d) { d.curveCount = 0; }},
      {"a type without a stored form", [](DiagramRecord& d) { d.firstCurve->header->Type = 12; }},
  };
  AddCurve('a', 'A', VALTYPE_INT16, true, {I16(1), I16(2)});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Only the record is copied, not its curves: changes to its own fields end with this pass,
    // while a change through firstCurve reaches d_ as well.
    DiagramRecord d = d_;
    c.spoil(d);
    EXPECT_EQ(SAVEDIAGRAM(&host_.host, &d), 0);
    // The directory must be empty, so a refusal may not leave a temporary file either.
    EXPECT_TRUE(fs::is_empty(dir_));
  }
  EXPECT_EQ(SAVEDIAGRAM(&host_.host, nullptr), 0);
}

// A full disk, made with a file-size limit in a child process: message 101 once, shown with the
// arrow cursor after the wait cursor of the save, result 0, and the earlier file of that name as
// it was.
TEST_F(ChartfileTest, AFailedSaveLeavesTheEarlierFileAsItWas) {
  ASSERT_EQ(SAVEDIAGRAM(&host_.host, &d_), 1);
  const std::string earlier = File();
  std::vector<std::string> many;
  // 40000 components make 20000 pairs or 80000 bytes of values, far beyond the limit of 10000,
  // while the 968 bytes before them fit.
  for (int i = 0; i < 40000; ++i) many.push_back(I16(i));
  AddCurve('a', 'A', VALTYPE_INT16, true, many);
  // What the child records in host_ does not reach the parent, so each check returns its own code
  // and 0 means that all of them held.
  int status = platform::InChildWithFileSizeLimit(10000, [&] {
    const fs::path cwd = fs::current_path();
    // Cursor changes go into the same list as the messages, which makes their order checkable. A
    // second "arrow" at the end of the save would also fail the comparison.
    chartkit::SetCursorHooks({[this](bool wait) { host_.boxes.push_back(wait ? "wait" : "arrow"); }});
    int rc = SAVEDIAGRAM(&host_.host, &d_);
    if (rc != 0) return 10;
    if (fs::current_path() != cwd) return 13;
    if (host_.boxes != std::vector<std::string>{"wait", "arrow", chartfile::kWriteError}) return 11;
    if (d_.openFile != nullptr) return 12;
    return 0;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(File(), earlier);
  // One entry means that the failed save left no partial file beside the earlier one.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// --- the reader ---------------------------------------------------------------------------------

TEST(DiagramReaderTest, ReadsCurvesAndUnweavesTheirValues) {
  Bytes b;
  b.head(2).section('a', 'A', 2, true, 3).section('b', 'B', 2, true, 1);
  // In file order these are A0 (1, 2), B0 (10, 20), A1 (3, 4) and A2 (5, 6); B has run out after
  // the first round.
  b.u16(1).u16(2).u16(10).u16(20).u16(3).u16(4).u16(5).u16(6);
  chartfile::DiagramFile f;
  ASSERT_EQ(chartfile::ParseDiagramFile(b.b, f), 0);
  EXPECT_EQ(f.record.curveCount, 2);
  EXPECT_EQ(f.record.flags.scale, 1);
  EXPECT_EQ(f.record.widthPercent, 100);
  ASSERT_EQ(f.curves.size(), 2u);
  EXPECT_EQ(f.curves[0].attributes[47], 'a');
  EXPECT_STREQ(f.curves[1].set.header.strLabel, "B");
  EXPECT_EQ(f.curves[0].set.header.Count, 3u);
  // The first index is the pair, the second the component within it.
  EXPECT_EQ(f.curves[0].set.value(0, 1), 2.0L);
  EXPECT_EQ(f.curves[0].set.value(1, 0), 3.0L);
  EXPECT_EQ(f.curves[0].set.value(2, 1), 6.0L);
  EXPECT_EQ(f.curves[1].set.value(0, 0), 10.0L);
  EXPECT_EQ(f.trailingBytes, 0u);
}

TEST(DiagramReaderTest, RefusesWhatIsNotAWholeDiagramFile) {
  // 554 + 414 + 8 = 976 bytes. Each case below changes one byte of this file or cuts it short,
  // apart from the empty one.
  const std::string good = Bytes().head(1).section('a', 'A', 2, true, 2).u16(1).u16(2).u16(3).u16(4).b;
  auto with = [&](size_t at, char v) {
    std::string s = good;
    s[at] = v;
    return s;
  };
  struct Case {
    const char* name;
    std::string bytes;
  };
  // With a count of 255 the 422 bytes after the head hold at most one section of 414. The section
  // cut to 300 bytes fails the same bound. Read as triples, the header would need 419 bytes where
  // 374 remain. Three pairs would need 12 bytes of values where 8 remain, and a 0x7F in the
  // count's high byte asks for over two thousand million.
  const std::vector<Case> cases = {
      {"empty", ""},
      {"the head cut short", good.substr(0, 553)},
      {"a measured-value file's identification", with(45, 'X')},
      {"no 0x1A", with(100, ' ')},
      {"more curves than the file can hold", with(102 + 33, '\xFF')},
      {"the curve section cut short", good.substr(0, 554 + 300)},
      {"a set of triples where pairs were written", with(554 + 48 + 254, 0)},
      {"a type without a stored form", with(554 + 48 + 253, 12)},
      {"more values than the file holds", with(554 + 48 + 171, 3)},
      {"a count beyond any file", with(554 + 48 + 174, '\x7F')},
      {"the values cut short", good.substr(0, good.size() - 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    chartfile::DiagramFile f;
    EXPECT_EQ(chartfile::ParseDiagramFile(c.bytes, f), 13);
    EXPECT_TRUE(f.curves.empty());
  }
  chartfile::DiagramFile f;
  // Extra bytes after the last value are accepted and counted, not refused.
  ASSERT_EQ(chartfile::ParseDiagramFile(good + "xy", f), 0);
  EXPECT_EQ(f.trailingBytes, 2u);
}

TEST_F(ChartfileTest, ASavedDiagramReadsBackFieldForField) {
  // 13 letters and the NUL.
  std::memcpy(d_.title, "Sprungantwort", 14);
  d_.flags.figure = 2;
  d_.xMax = 12.5L;
  // 0.1 has no exact binary form, so a detour through a shorter type would change the stored
  // bytes.
  d_.yLabelStep = 0.1L;
  AddCurve('a', 'A', VALTYPE_INT16, true, {I16(7), I16(8)});
  ASSERT_EQ(SAVEDIAGRAM(&host_.host, &d_), 1);
  chartfile::DiagramFile f;
  ASSERT_EQ(chartfile::ReadDiagramFile((dir_ / "KURVEN.DIA").string(), f), 0);
  // Comparing the encodings leaves out padding and the fields that are not stored, such as the
  // curve list and the file name.
  EXPECT_EQ(chartkit::EncodeDiagramRecord(f.record), chartkit::EncodeDiagramRecord(d_));
  ASSERT_EQ(f.curves.size(), 1u);
  EXPECT_EQ(f.curves[0].set.value(0, 1), 8.0L);
  EXPECT_EQ(chartfile::ReadDiagramFile((dir_ / "NONE.DIA").string(), f), 2);
}

// --- tessel-cli dump ------------------------------------------------------------------------------

TEST_F(ChartfileTest, DumpListsTheRecordAndEveryValue) {
  Bytes b;
  b.head(2).section('a', 'A', 2, true, 2).section('b', 'B', 2, true, 1);
  b.u16(1).u16(2).u16(10).u16(20).u16(3).u16(static_cast<uint16_t>(-4));
  std::string path = (dir_ / "BYTES.DIA").string();
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // command reads it.
  std::ofstream(path, std::ios::binary) << b.b;
  platform::CliRun r = platform::RunTesselCli("dump " + path);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("diagram file: title \"\"  2 curves"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("flags: visible 0  scale 1  figure 0  grid 0  origin 1"), std::string::npos) << r.out;
  EXPECT_NE(r.out.find("(100% x 100%)"), std::string::npos) << r.out;
  // The second pair of the first curve, which the file stores after the pair of the second curve.
  EXPECT_NE(r.out.find("    1: 3 -4"), std::string::npos) << r.out;
  platform::CliRun j = platform::RunTesselCli("dump --json " + path);
  ASSERT_EQ(j.status, 0) << j.err;
  EXPECT_NE(j.out.find("\"label\":\"B\""), std::string::npos) << j.out;
  EXPECT_NE(j.out.find("\"values\":[[1,2],[3,-4]]"), std::string::npos) << j.out;
  // 700 bytes leave 146 after the head, too few for even one of the two sections promised.
  std::ofstream(path, std::ios::binary) << b.b.substr(0, 700);
  platform::CliRun cut = platform::RunTesselCli("dump " + path);
  EXPECT_EQ(cut.status, 1);
}

}  // namespace
