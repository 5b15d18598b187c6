// The simulation table and signal table files against bytes written out by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "platform/testsupport/scripted_responder.h"
#include "translator/simtable.h"
#include "translator/tests/drawing_builder.h"
#include "translator/translator.h"

using testdraw::DrawingBuilder;

namespace {

std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s.push_back(static_cast<char>(b));
  return s;
}
std::string Name(const char* text, size_t width) {
  std::string s(text);
  s.resize(width, '\0');
  return s;
}

const std::string kSimHead = std::string("SIMULATIONSTABELLE") + '\0';
const std::string kSigHead = std::string("SIGNALTABDATEI") + '\0';
const std::string kEndOutput = B({0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0});

// Source 10 (pin 11) -> sink 20 (pin 21).
const std::string kSourceSinkSim = kSimHead + B({2, 0}) +
                                   Name("SPRUNG_BLM", 13) + B({0x00, 0, 0, 0, 1, 0, 0}) +
                                   Name("SENKE_BLM", 13) + B({0x00, 1, 0, 1, 0, 0, 0});
const std::string kSourceSinkSig = kSigHead + B({1, 0, 2, 0}) +
                                   B({10, 0, 0, 0}) + Name("SPRUNG", 9) + B({0, 0, 0xff, 0xff, 1, 0}) +
                                   B({11, 0, 0, 0, 0, 0, 0, 0}) + kEndOutput +
                                   B({20, 0, 0, 0}) + Name("SENKE", 9) + B({1, 0, 0, 0, 0xff, 0xff, 0, 0}) +
                                   kEndOutput;

class TempDir {
 public:
  TempDir() {
    char tmpl[] = "/tmp/tessel-simtab-XXXXXX";
    path = mkdtemp(tmpl);
  }
  ~TempDir() {
    for (const std::string& f : platform::ListDirectory(path)) platform::DeleteFile(path + "/" + f);
    rmdir(path.c_str());
  }
  std::string path;
};

std::string ReadAll(const std::string& path) { return platform::ReadWholeFile(path).value_or("<missing>"); }

struct WriteCase {
  const char* name;
  bool makro;
  void (*build)(DrawingBuilder&);
  std::string sim;
  std::string sig;
};

const WriteCase kWriteCases[] = {
    {"source and sink", false, testdraw::SourceSink,
     kSourceSinkSim, kSourceSinkSig},
    {"macro instance", false, testdraw::MakroInstance,
     kSimHead + B({3, 0}) + Name("SPRUNG_BLM", 13) + B({0x00, 0, 0, 0, 1, 0, 0}) +
         Name("PID______", 13) + B({0x20, 1, 0, 1, 1, 0, 0, 1, 0}) +
         Name("SENKE_BLM", 13) + B({0x00, 2, 0, 1, 0, 1, 0}),
     kSigHead + B({2, 0, 3, 0}) +
         B({10, 0, 0, 0}) + Name("SPRUNG", 9) + B({0, 0, 0xff, 0xff, 1, 0}) + B({11, 0, 0, 0, 0, 0, 0, 0}) + kEndOutput +
         B({20, 0, 0, 0}) + Name("PID", 9) + B({1, 0, 0, 0, 0xff, 0xff, 1, 0}) + B({22, 0, 0, 0, 1, 0, 0, 0}) +
         kEndOutput +
         B({30, 0, 0, 0}) + Name("SENKE", 9) + B({1, 0, 1, 0, 0xff, 0xff, 0, 0}) + kEndOutput},
    {"macro: inputs first, outputs last", true, testdraw::TwoInputMakro,
     kSimHead + B({4, 0}) + Name("MAKROIN", 13) + B({0x01, 0, 0, 1, 0, 0, 0}) +
         Name("MAKROIN", 13) + B({0x01, 0, 0, 1, 0, 1, 0}) +
         Name("ADD_BLM", 13) + B({0x00, 0, 0, 2, 1, 0, 0, 1, 0, 2, 0}) +
         Name("MAKROOUT", 13) + B({0x02, 0, 0, 0, 1, 2, 0}),
     kSigHead + B({3, 0, 1, 0}) + B({20, 0, 0, 0}) + Name("ADD", 9) + B({2, 0, 0, 0, 1, 0, 0xff, 0xff, 1, 0}) +
         B({23, 0, 0, 0, 2, 0, 0, 0}) + kEndOutput},
};

TEST(TableFiles, WrittenBytes) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.name);
    platform::ScriptedResponder responder;
    DrawingBuilder d;
    c.build(d);
    TranslatorState r;
    ASSERT_EQ(s_translate(d.layout, c.makro, r), 1);
    TempDir dir;
    ASSERT_EQ(s_write_tables(r, c.makro, dir.path, "TMPFILE1"), 1);
    EXPECT_EQ(ReadAll(dir.path + (c.makro ? "/TMPFILE1.MST" : "/TMPFILE1.LST")), c.sim);
    EXPECT_EQ(ReadAll(dir.path + (c.makro ? "/TMPFILE1.MSG" : "/TMPFILE1.LSG")), c.sig);
    EXPECT_TRUE(responder.boxes.empty());
  }
}

TEST(TableFiles, ReadersTakeEveryField) {
  SimTable sim;
  ASSERT_EQ(DecodeSimTable(kWriteCases[1].sim, sim), 0);
  ASSERT_EQ(sim.records.size(), 3u);
  const SimTabElement& m = sim.records[1];
  EXPECT_EQ(std::string(m.name), "PID______");
  EXPECT_EQ(m.Typ, SIMTAB_MAKRO);
  EXPECT_EQ(m.ParIndex, 1);
  EXPECT_EQ(m.in, std::vector<int16_t>{0});
  EXPECT_EQ(m.out, std::vector<int16_t>{1});

  SignalTable sig;
  ASSERT_EQ(DecodeSignalTable(kSourceSinkSig, sig), 0);
  EXPECT_EQ(sig.signalCount, 1);
  ASSERT_EQ(sig.elements.size(), 2u);
  EXPECT_EQ(sig.elements[0].id, 10);
  EXPECT_EQ(std::string(sig.elements[0].ElementName), "SPRUNG");
  EXPECT_TRUE(sig.elements[0].input.empty());
  ASSERT_EQ(sig.elements[0].output.size(), 1u);
  EXPECT_EQ(sig.elements[0].output[0], (SignalTabOutput{11, 0, 0}));
  EXPECT_EQ(sig.elements[1].input, std::vector<int16_t>{0});
  EXPECT_TRUE(sig.elements[1].output.empty());
}

// Bytes after the NUL of a name mean nothing and are written as zeros; every other field is
// written as it was read.
TEST(TableFiles, RoundTripWritesZerosAfterTheNulAndKeepsTheRest) {
  std::string sim = kSourceSinkSim;
  sim[kSimHead.size() + 2 + 11] = 'x';  // after "SPRUNG_BLM\0"
  SimTable st;
  ASSERT_EQ(DecodeSimTable(sim, st), 0);
  EXPECT_EQ(EncodeSimTable(st), kSourceSinkSim);

  std::string sig = kSourceSinkSig;
  size_t nameAt = kSigHead.size() + 4 + 4;
  size_t endSig = nameAt + 9 + 2 + 2 + 2 + 8 + 4;
  sig[endSig] = 5;  // sig_ind of the terminating entry
  std::string want = sig;
  sig[nameAt + 7] = 'y';  // after "SPRUNG\0"
  SignalTable gt;
  ASSERT_EQ(DecodeSignalTable(sig, gt), 0);
  EXPECT_EQ(EncodeSignalTable(gt), want);
}

struct BadCase {
  const char* name;
  bool signal;  // which decoder
  std::string bytes;
};

std::string With(std::string s, size_t at, int byte) {
  s[at] = static_cast<char>(byte);
  return s;
}

const size_t kSimRec = kSimHead.size() + 2;
const size_t kSigRec = kSigHead.size() + 4;

const BadCase kBad[] = {
    {"empty simulation table", false, ""},
    {"simulation identifier misspelt", false, With(kSourceSinkSim, 3, 'X')},
    {"simulation identifier without NUL", false, With(kSourceSinkSim, 18, ' ')},
    {"simulation table cut short", false, kSourceSinkSim.substr(0, kSourceSinkSim.size() - 1)},
    {"simulation table with bytes left over", false, kSourceSinkSim + B({0})},
    {"simulation count too large", false, With(kSourceSinkSim, kSimHead.size(), 3)},
    {"record name without NUL", false, [] {
       std::string s = kSourceSinkSim;
       for (size_t i = 10; i < 13; ++i) s[kSimRec + i] = 'N';
       return s;
     }()},
    {"unknown record type", false, With(kSourceSinkSim, kSimRec + 13, 0x05)},
    {"thirteen outputs", false, With(kSourceSinkSim, kSimRec + 17, 13)},
    {"negative signal index", false, With(kSourceSinkSim, kSimRec + 19, 0x80)},
    {"empty signal table", true, ""},
    {"signal identifier misspelt", true, With(kSourceSinkSig, 0, 's')},
    {"signal table cut short", true, kSourceSinkSig.substr(0, kSourceSinkSig.size() - 1)},
    {"signal table with bytes left over", true, kSourceSinkSig + B({0})},
    {"element count too large", true, With(kSourceSinkSig, kSigHead.size() + 2, 3)},
    {"element name without NUL", true, [] {
       std::string s = kSourceSinkSig;
       for (size_t i = 0; i < 9; ++i) s[kSigRec + 4 + i] = 'N';
       return s;
     }()},
    {"input list not ended by -1", true, With(kSourceSinkSig, kSigRec + 4 + 9 + 2, 0)},
    {"output signal beyond the signal count", true, With(kSourceSinkSig, kSigRec + 4 + 9 + 2 + 2 + 2 + 4, 1)},
    {"save flag other than 0 or 1", true, With(kSourceSinkSig, kSigRec + 4 + 9 + 2 + 2 + 2 + 6, 2)},
    {"terminating entry without -1", true, With(kSourceSinkSig, kSigRec + 4 + 9 + 2 + 2 + 2 + 8, 0)},
    {"thirteen inputs", true, With(kSourceSinkSig, kSigRec + 4 + 9, 13)},
};

TEST(TableFiles, ReadersRefuseWhatNoWriterWrites) {
  for (const BadCase& c : kBad) {
    SCOPED_TRACE(c.name);
    platform::SetFileError(0);
    int rc;
    if (c.signal) {
      SignalTable t;
      rc = DecodeSignalTable(c.bytes, t);
    } else {
      SimTable t;
      rc = DecodeSimTable(c.bytes, t);
    }
    EXPECT_EQ(rc, -1);
    EXPECT_EQ(platform::FileError(), platform::SYSERR_INVALID_DATA);
  }
}

TEST(TableFiles, SaveFlagsAreRewrittenInPlace) {
  TempDir dir;
  std::string path = dir.path + "/TEST.LSG";
  // Two outputs on one block, then a sink: flags set for the second output only.
  std::string bytes = kSigHead + B({3, 0, 2, 0}) +
                      B({10, 0, 0, 0}) + Name("PT1", 9) + B({0, 0, 0xff, 0xff, 2, 0}) +
                      B({11, 0, 0, 0, 0, 0, 1, 0}) + B({12, 0, 0, 0, 1, 0, 0, 0}) + kEndOutput +
                      B({20, 0, 0, 0}) + Name("SENKE", 9) + B({1, 0, 1, 0, 0xff, 0xff, 0, 0}) + kEndOutput;
  ASSERT_TRUE(platform::WriteFileAtomically(path, bytes));
  ASSERT_EQ(RewriteSignalSaveFlags(path, [](int32_t id) { return id == 12; }), 0);
  std::string expected = bytes;
  size_t out1 = kSigRec + 4 + 9 + 2 + 2 + 2;
  expected[out1 + 6] = 0;
  expected[out1 + 8 + 6] = 1;
  EXPECT_EQ(ReadAll(path), expected);

  ASSERT_TRUE(platform::WriteFileAtomically(path, "SIGNALTABDATEI"));
  EXPECT_EQ(RewriteSignalSaveFlags(path, [](int32_t) { return true; }), -1);
  EXPECT_EQ(ReadAll(path), "SIGNALTABDATEI");
}

TEST(TableFiles, WriteFailureShowsItsMessageAndLeavesNoFile) {
  platform::ScriptedResponder responder;
  DrawingBuilder d;
  testdraw::SourceSink(d);
  TranslatorState r;
  ASSERT_EQ(s_translate(d.layout, false, r), 1);
  TempDir dir;
  std::string missing = dir.path + "/no-such-dir";
  EXPECT_EQ(s_write_tables(r, false, missing, "TMPFILE1"), 0);
  ASSERT_EQ(responder.boxes.size(), 1u);
  EXPECT_EQ(responder.boxes[0].text, "Error opening ElementTabellenFile.");
  EXPECT_EQ(responder.boxes[0].caption, "ZEDRIX");
  EXPECT_EQ(responder.boxes[0].style, platform::BOX_OK | platform::BOX_ICONSTOP);
  EXPECT_TRUE(platform::ListDirectory(dir.path).empty());
}

}  // namespace
