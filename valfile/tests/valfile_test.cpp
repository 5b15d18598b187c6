// The measured-value file writer against bytes built here field by field.
#include "valfile/valfile.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "valfile/format.h"
#include "valfile/tests/file_bytes.h"
#include "valfile/valreader.h"

namespace {

namespace fs = std::filesystem;
using valtest::Field;
using valtest::Le;

// --- expected bytes, built without the writer -------------------------------------------------

std::string Ext(long double v) {
  // The range bytes come from the same encoder the writer's format code offers, so they are not
  // independent of it; ExtendedTest checks that encoder against literal bytes.
  unsigned char b[10];
  valfile::EncodeExtended(v, b);
  return std::string(reinterpret_cast<char*>(b), 10);
}
std::string Double(double d) {
  uint64_t bits;
  std::memcpy(&bits, &d, 8);
  std::string out;
  Le(out, bits, 8);
  return out;
}

// The z range may be left out because a header of pairs stores none.
struct ExpectedSet {
  uint32_t id;
  std::string label;
  uint8_t type;
  bool pairs;
  uint32_t count;
  long double xmin, xmax, ymin, ymax, zmin = 0, zmax = 0;
};

// Builds 366 bytes for pairs, with the count at offset 171 and the ranges at 326. Triples add a
// 33-byte z text before the ranges and two more 10-byte numbers after them, 419 in all. The fixed
// texts and numbers must agree with what MakeSets fills in.
std::string ExpectedHeader(const ExpectedSet& e) {
  std::string h;
  Le(h, e.id, 4);
  Field(h, e.label, 33);
  Le(h, 24, 1);    // day
  Le(h, 12, 1);    // month
  Le(h, 126, 2);   // years since 1900
  Le(h, 16, 1);    // hour
  Le(h, 30, 1);    // minute
  Field(h, "", 128);
  Le(h, e.count, 4);
  Field(h, "REGELK", 33);
  Field(h, "PT1", 33);
  Le(h, 1, 4);
  Le(h, 0, 2);
  Le(h, 7, 4);
  Le(h, 0, 2);
  Le(h, e.type, 1);
  Le(h, e.pairs ? 1 : 0, 2);
  Field(h, "Zeit t", 33);
  Field(h, "", 33);
  Le(h, 15, 4);
  if (!e.pairs) Field(h, "z", 33);
  h += Ext(e.xmin) + Ext(e.xmax) + Ext(e.ymin) + Ext(e.ymax);
  if (!e.pairs) h += Ext(e.zmin) + Ext(e.zmax);
  return h;
}


// --- the writer's caller -----------------------------------------------------------------------

struct Host {
  BlmHost host{};
  std::vector<std::string> boxes;
  int answer = BLM_ID_OK;
  Host() {
    // The writer calls message_box only if the size reaches past that member; otherwise it takes
    // the default button and nothing would be recorded in boxes.
    host.size = sizeof host;
    // The callback finds its object through this address, so a Host has to stay where it was
    // constructed; a copy would still report to the original.
    host.context = this;
    host.message_box = [](void* ctx, const char* text, const char*, uint32_t) {
      Host* self = static_cast<Host*>(ctx);
      self->boxes.push_back(text);
      return self->answer;
    };
  }
};

// The text must be shorter than the field, since its NUL is copied along with it.
void SetText(char* field, size_t size, const std::string& text) {
  std::memset(field, 0x55, size);  // bytes after the NUL must not reach the file
  std::memcpy(field, text.c_str(), text.size() + 1);
}

class ValfileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep both parallel runs and the tests of one run apart.
    dir_ = fs::temp_directory_path() / ("valfile_test_" + std::to_string(::getpid()) + "_" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  // n sets of one type, chained; every field filled as the simulation fills it.
  void MakeSets(size_t n, uint8_t type, bool pairs) {
    // The chain built below points into this vector, and an open writer keeps the same pointers.
    // Resizing or refilling sets_ before ENDSAVEMEASUREDVALUEFILE would leave them dangling.
    sets_.assign(n, MEASUREDVALUESET{});
    for (size_t i = 0; i < n; ++i) {
      MEASUREDVALUESET& s = sets_[i];
      std::memset(&s, 0x33, sizeof s);
      s.Id = static_cast<uint32_t>(i + 1);
      SetText(s.strLabel, sizeof s.strLabel, "Zeitfunktion");
      s.CreateDate = CREATEDATE{24, 12, 126, 16, 30};
      SetText(s.strIconPath, sizeof s.strIconPath, "");
      // A leftover count: BEGINSAVEMEASUREDVALUEFILE has to reset it to 0, or the counts checked
      // after a save would start from 99.
      s.Count = 99;
      SetText(s.strFromWhere, sizeof s.strFromWhere, "REGELK");
      SetText(s.strDetailed, sizeof s.strDetailed, "PT1");
      s.MeasuredPoint = MEASUREDPOINTREF{1, 0};
      s.Ground = MEASUREDPOINTREF{7, 0};
      s.Type = type;
      s.bTupel = pairs ? 1 : 0;
      SetText(s.strXAxis, sizeof s.strXAxis, "Zeit t");
      SetText(s.strYAxis, sizeof s.strYAxis, "");
      s.Figure = 15;
      SetText(s.strZAxis, sizeof s.strZAxis, "z");
      // The null at the end lets BEGINSAVEMEASUREDVALUEFILE notice a chain shorter than CountSet.
      s.hMemNext = i + 1 < n ? &sets_[i + 1] : nullptr;
      s.hMemValueAnchor = nullptr;
    }
    // This also clears hFile; BEGINSAVEMEASUREDVALUEFILE refuses a file whose handle is still set.
    file_ = MEASUREDVALUEFILE{};
    file_.CountSet = static_cast<uint32_t>(n);
    SetText(file_.FileName, sizeof file_.FileName, "SAVEDAT.DAT");
    SetText(file_.PathName, sizeof file_.PathName, dir_.string());
    file_.hMemSetAnchor = n ? &sets_[0] : nullptr;
  }

  // The caller names no set: the writer gives successive tuples to successive sets and starts over
  // after the last one.
  bool Save(long double x, long double y, long double z = 0) {
    MEASUREDVALUE v{x, y, z};
    return SAVEMEASUREDVALUE(&host_.host, &file_, &v) == 1;
  }

  // Reads the file under its final name, so while a save is running this gives the earlier file,
  // or an empty string if there was none.
  std::string Bytes() const {
    std::ifstream in(dir_ / "SAVEDAT.DAT", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  fs::path dir_;
  std::vector<MEASUREDVALUESET> sets_;
  MEASUREDVALUEFILE file_{};
  Host host_;
};

TEST_F(ValfileTest, TwoSetsOfPairsAfterThreeStepsAreTheirBytesExactly) {
  MakeSets(2, VALTYPE_DOUBLE, true);
  ASSERT_EQ(BEGINSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
  for (int step = 0; step < 3; ++step) {
    ASSERT_TRUE(Save(0.1 * step, 10 + step));   // set 0
    ASSERT_TRUE(Save(0.1 * step, -1.0 - step));  // set 1
  }
  ASSERT_EQ(ENDSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
  EXPECT_EQ(file_.hFile, nullptr);

  std::string expected = valtest::FileStart(2);
  // Computed in double and then widened, just like the value passed to Save in step 2. With 0.1L *
  // 2 the stored range would differ in its last bits.
  const long double xmax = 0.1 * 2;
  expected += ExpectedHeader({1, "Zeitfunktion", 8, true, 3, 0, xmax, 10, 12});
  expected += ExpectedHeader({2, "Zeitfunktion", 8, true, 3, 0, xmax, -3, -1});
  for (int step = 0; step < 3; ++step) {
    expected += Double(0.1 * step) + Double(10 + step);
    expected += Double(0.1 * step) + Double(-1.0 - step);
  }
  std::string got = Bytes();
  // 106 bytes of start, two headers of 366 and six tuples of 16 make 934.
  EXPECT_EQ(got.size(), 934u);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(sets_[0].Count, 3u);
  EXPECT_EQ(sets_[1].Count, 3u);
  EXPECT_TRUE(host_.boxes.empty());
}

TEST_F(ValfileTest, TriplesHaveTheLongHeaderAndThreeValuesATuple) {
  MakeSets(1, VALTYPE_INT16, false);
  ASSERT_EQ(BEGINSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
  ASSERT_TRUE(Save(1, 2, 3));
  ASSERT_TRUE(Save(-4, 5, -6));
  ASSERT_EQ(ENDSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
  // The tuples (1, 2, 3) and (-4, 5, -6) give the ranges x -4 to 1, y 2 to 5 and z -6 to 3.
  std::string expected = valtest::FileStart(1) + ExpectedHeader({1, "Zeitfunktion", 2, false, 2, -4, 1, 2, 5, -6, 3});
  EXPECT_EQ(expected.size(), 106u + 419u);
  for (int v : {1, 2, 3, -4, 5, -6}) Le(expected, static_cast<uint16_t>(v), 2);
  EXPECT_EQ(Bytes(), expected);
}

TEST_F(ValfileTest, ValuesAreStoredInTheSetsType) {
  struct Case {
    const char* name;
    uint8_t type;
    long double value;
    std::string stored;
  };
  auto le = [](uint64_t v, int n) {
    std::string s;
    Le(s, v, n);
    return s;
  };
  // Integers are cut to 64 bits first and then to their low bytes: 300 is 256 + 44 and leaves 44,
  // while -129 ends in the byte 0x7f, which is 127. The infinities become the largest and smallest
  // 64-bit number, whose low 32 bits are all ones and all zeros. The length 10 in the last case
  // keeps the NULs of the literal.
  const Case cases[] = {
      {"-1.7 as int32 truncates toward zero", VALTYPE_INT32, -1.7L, le(static_cast<uint32_t>(-1), 4)},
      {"300 as uint8 keeps the low byte", VALTYPE_UINT8, 300, le(44, 1)},
      {"-129 as int8 keeps the low byte", VALTYPE_INT8, -129, le(127, 1)},
      {"70000 as uint16", VALTYPE_UINT16, 70000, le(70000 & 0xffff, 2)},
      {"NaN as int16 is 0", VALTYPE_INT16, NAN, le(0, 2)},
      {"+inf as uint32 is limited to the 64-bit range first", VALTYPE_UINT32, INFINITY, le(0xffffffffu, 4)},
      {"-inf as int32 is limited to the 64-bit range first", VALTYPE_INT32, -INFINITY, le(0, 4)},
      {"float", VALTYPE_FLOAT, 0.5L, le(0x3f000000u, 4)},
      {"extended", VALTYPE_EXTENDED, 1.0L, std::string("\0\0\0\0\0\0\0\x80\xff\x3f", 10)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts from fresh sets and a null handle. From the second case on, the previous file exists
    // and the overwrite question is answered with OK.
    MakeSets(1, c.type, true);
    ASSERT_EQ(BEGINSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
    ASSERT_TRUE(Save(c.value, c.value));
    ASSERT_EQ(ENDSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
    std::string got = Bytes();
    ASSERT_EQ(got.size(), 106u + 366u + 2 * c.stored.size());
    EXPECT_EQ(got.substr(106 + 366, c.stored.size()), c.stored);
  }
}

TEST_F(ValfileTest, ComplexPairsRangeOverAngleAndMagnitude) {
  MakeSets(1, VALTYPE_COMPLEX_DOUBLE, true);
  ASSERT_EQ(BEGINSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
  ASSERT_TRUE(Save(1, 0));
  ASSERT_TRUE(Save(0, 1));
  ASSERT_EQ(ENDSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
  EXPECT_EQ(sets_[0].xRange.min, 0);
  // The angle is atan2(x, y), with x as the first argument: (1, 0) gives a quarter turn and (0, 1)
  // gives 0. Both magnitudes are 1, so the y range is a single point.
  EXPECT_EQ(sets_[0].xRange.max, std::atan2(1.0L, 0.0L));
  EXPECT_EQ(sets_[0].yRange.min, 1);
  EXPECT_EQ(sets_[0].yRange.max, 1);
  // The four range numbers of a pair header start at its offset 326 and take 10 bytes each.
  EXPECT_EQ(Bytes().substr(106 + 326, 40), Ext(0) + Ext(std::atan2(1.0L, 0.0L)) + Ext(1) + Ext(1));
}

TEST_F(ValfileTest, ASecondFileStartsWithTheFirstSet) {
  MakeSets(2, VALTYPE_DOUBLE, true);
  ASSERT_EQ(BEGINSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
  ASSERT_TRUE(Save(0, 1));  // set 0; the rotation stops in the middle
  ASSERT_EQ(ENDSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
  host_.answer = BLM_ID_OK;
  ASSERT_EQ(BEGINSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
  ASSERT_TRUE(Save(5, 6));
  ASSERT_EQ(ENDSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
  // The position in the rotation belongs to the writer made by each BEGINSAVEMEASUREDVALUEFILE.
  // Had it survived the first file, (5, 6) would have gone to set 1 and the counts would be 0 and
  // 1.
  EXPECT_EQ(sets_[0].Count, 1u);
  EXPECT_EQ(sets_[1].Count, 0u);
}

TEST_F(ValfileTest, OverwritingAnEarlierFileIsAskedAndTheEarlierFileStaysUntilTheEnd) {
  { std::ofstream(dir_ / "SAVEDAT.DAT") << "earlier"; }
  MakeSets(1, VALTYPE_DOUBLE, true);
  host_.answer = BLM_ID_CANCEL;
  EXPECT_EQ(BEGINSAVEMEASUREDVALUEFILE(&host_.host, &file_), 0);
  ASSERT_EQ(host_.boxes.size(), 1u);
  // The literal is split because the b that follows would be read as another hex digit of \xFC.
  EXPECT_EQ(host_.boxes[0], "Soll Me\xDFwertdatei \xFC" "berschrieben werden ?");
  EXPECT_EQ(Bytes(), "earlier");
  EXPECT_EQ(file_.hFile, nullptr);

  host_.answer = BLM_ID_OK;
  ASSERT_EQ(BEGINSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
  ASSERT_TRUE(Save(0, 1));
  // The new bytes go to a temporary file, which replaces the earlier one in
  // ENDSAVEMEASUREDVALUEFILE.
  EXPECT_EQ(Bytes(), "earlier");
  ASSERT_EQ(ENDSAVEMEASUREDVALUEFILE(&host_.host, &file_), 1);
  EXPECT_EQ(Bytes().size(), 106u + 366u + 16u);
  // One entry in the directory means that the temporary file is gone.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(ValfileTest, BeginRefusesWhatItCannotWrite) {
  struct Case {
    const char* name;
    void (*spoil)(std::vector<MEASUREDVALUESET>&, MEASUREDVALUEFILE&);
  };
  // The cases change a valid chain of two sets in one point each. Types 12 and 18 have no
  // component size; one sits in the second set and one in the first, so the check has to walk the
  // whole chain.
  const Case cases[] = {
      {"no sets", [](std::vector<MEASUREDVALUESET>&, MEASUREDVALUEFILE& f) { f.CountSet = 0; }},
      {"chain shorter than the count", [](std::vector<MEASUREDVALUESET>&, MEASUREDVALUEFILE& f) { f.CountSet = 3; }},
      {"type 12", [](std::vector<MEASUREDVALUESET>& s, MEASUREDVALUEFILE&) { s[1].Type = 12; }},
      {"type 18", [](std::vector<MEASUREDVALUESET>& s, MEASUREDVALUEFILE&) { s[0].Type = 18; }},
      {"directory missing", [](std::vector<MEASUREDVALUESET>&, MEASUREDVALUEFILE& f) {
         std::strcat(f.PathName, "/missing");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeSets(2, VALTYPE_DOUBLE, true);
    c.spoil(sets_, file_);
    EXPECT_EQ(BEGINSAVEMEASUREDVALUEFILE(&host_.host, &file_), 0);
    EXPECT_EQ(file_.hFile, nullptr);
    EXPECT_FALSE(fs::exists(dir_ / "SAVEDAT.DAT"));
    // After a refusal the handle is null, and the other two calls must answer 0 instead of using
    // it.
    MEASUREDVALUE v{0, 0, 0};
    EXPECT_EQ(SAVEMEASUREDVALUE(&host_.host, &file_, &v), 0);
    EXPECT_EQ(ENDSAVEMEASUREDVALUEFILE(&host_.host, &file_), 0);
  }
  // These refusals are silent; the error box belongs to writes that fail.
  EXPECT_TRUE(host_.boxes.empty());
}

// A full disk, made with a file-size limit in a child process: the error box comes once, later
// calls write nothing, and the file holds exactly the complete tuples that reached the disk.
TEST_F(ValfileTest, AFullDiskKeepsAValidFileOfTheValuesRecordedUntilThen) {
  MakeSets(3, VALTYPE_DOUBLE, true);
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  // The limit cannot be raised again without privileges, so it is set in a child. The child works
  // on its own copy of sets_ and host_, which is why its results come back through the pipe.
  pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::signal(SIGXFSZ, SIG_IGN);
    // The start and three headers take 1204 bytes, and a piece is written after 4096 tuples of 16
    // bytes. Three pieces end at 197812; the fourth would end at 263348 and fails. With SIGXFSZ
    // ignored, the write returns an error instead of ending the process.
    struct rlimit lim{200000, 200000};
    ::setrlimit(RLIMIT_FSIZE, &lim);
    int begun = BEGINSAVEMEASUREDVALUEFILE(&host_.host, &file_);
    int saved = 0, refusedAfter = 0;
    for (int i = 0; i < 60000; ++i) {
      if (Save(i, -i)) {
        if (refusedAfter) _exit(3);  // a value was taken after a failure
        ++saved;
      } else {
        ++refusedAfter;
      }
    }
    int ended = ENDSAVEMEASUREDVALUEFILE(&host_.host, &file_);
    // The box count is taken after the end call, so a second box shown there would be noticed.
    int report[4] = {begun, saved, ended, static_cast<int>(host_.boxes.size())};
    (void)!::write(pipeFds[1], report, sizeof report);
    // Leaves without running the exit handlers and stream flushes inherited from the test program.
    _exit(0);
  }
  ::close(pipeFds[1]);
  int report[4] = {};
  // The parent has closed its own writing end, so a child that dies early gives a short read here
  // instead of an endless wait.
  ASSERT_EQ(::read(pipeFds[0], report, sizeof report), static_cast<ssize_t>(sizeof report));
  ::close(pipeFds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  ASSERT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(report[0], 1);
  EXPECT_GT(report[1], 0);
  EXPECT_LT(report[1], 60000);
  EXPECT_EQ(report[2], 0);
  EXPECT_EQ(report[3], 1);  // message 102 once

  valfile::MeasuredValueFile read;
  ASSERT_EQ(valfile::ReadMeasuredValueFile((dir_ / "SAVEDAT.DAT").string(), read), 0);
  // A tuple written in part would show up as bytes left over.
  EXPECT_EQ(read.trailingBytes, 0u);
  uint64_t tuples = 0;
  for (const valfile::ReadSet& s : read.sets) tuples += s.header.Count;
  ASSERT_GT(tuples, 0u);
  EXPECT_LE(Bytes().size(), 200000u);
  // Tuple k went to set k mod 3 with x = k; the ranges describe exactly what is in the file.
  for (size_t i = 0; i < 3; ++i) {
    const valfile::ReadSet& s = read.sets[i];
    ASSERT_GT(s.header.Count, 0u);
    uint32_t last = s.header.Count - 1;
    // The 12288 tuples kept are 4096 per set, so last is 4095 and set 0 ends with x = 12285.
    EXPECT_EQ(s.value(last, 0), static_cast<long double>(3 * last + i));
    EXPECT_EQ(s.header.xRange.min, static_cast<long double>(i));
    EXPECT_EQ(s.header.xRange.max, static_cast<long double>(3 * last + i));
    EXPECT_EQ(s.header.yRange.min, -static_cast<long double>(3 * last + i));
  }
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST(ExtendedTest, KnownBytesAndRoundTrips) {
  struct Case {
    long double value;
    const char* bytes;
  };
  // The low eight bytes hold the significand with its leading 1 stored, the last two the sign and
  // exponent. For -2.5 = -1.25 * 2 the significand's top byte is 0xa0 and the exponent word
  // 0xc000.
  const Case cases[] = {
      {0.0L, "\0\0\0\0\0\0\0\0\0\0"},
      {1.0L, "\0\0\0\0\0\0\0\x80\xff\x3f"},
      {-2.5L, "\0\0\0\0\0\0\0\xa0\x00\xc0"},
      {INFINITY, "\0\0\0\0\0\0\0\x80\xff\x7f"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<double>(c.value));
    unsigned char b[10];
    valfile::EncodeExtended(c.value, b);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(b), 10), std::string(c.bytes, 10));
    EXPECT_EQ(valfile::DecodeExtended(b), c.value);
  }
  // 1e-4000 is far below the range of double, so a detour through double would turn it into 0. The
  // casts to double serve the failure messages alone.
  for (long double v : {0.1L, -1e300L, 4.9e-324L, 1e-4000L, 123456789.125L}) {
    unsigned char b[10];
    valfile::EncodeExtended(v, b);
    EXPECT_EQ(valfile::DecodeExtended(b), v) << static_cast<double>(v);
  }
  unsigned char nan[10];
  valfile::EncodeExtended(NAN, nan);
  // NaN is unequal to itself, so it needs this test instead of a comparison.
  EXPECT_TRUE(std::isnan(valfile::DecodeExtended(nan)));
}

}  // namespace
