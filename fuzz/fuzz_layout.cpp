// Fuzz target for the layout and macro reader: the input is a whole file. Whatever it holds, the
// reader either refuses it with nothing left behind, or yields a drawing that links, gets its
// pictures, and writes out bytes that read back to the very same bytes.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "editor/datamod.h"
#include "editor/layfile.h"
#include "editor/modelbmps.h"
#include "platform/files.h"
#include "platform/picture.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_layout: %s\n", what);
    std::abort();
  }
}

std::string ScratchPath(const char* tag) {
  const char* dir = std::getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/fuzz_layout_" + std::to_string(::getpid()) + "_" + tag;
}

void Put(const std::string& path, const void* data, size_t size) {
  platform::File f = platform::File::Create(path);
  Check(f.isOpen() && f.write(data, size) && f.close(), "cannot write the scratch file");
}

std::string Save(const std::string& path, const Layout& layout) {
  {
    platform::File f = platform::File::Create(path);
    Check(f.isOpen(), "cannot create the output file");
    Check(WriteSignature(f) == 0 && WRITELAYOUT(f, layout) == 0 && f.close(), "writing failed");
  }
  auto bytes = platform::ReadWholeFile(path);
  Check(bytes.has_value(), "cannot read the output back");
  return *bytes;
}

bool Empty(const Layout& l) {
  return !l.hPinFirst && !l.hPinLast && !l.hModelFirst && !l.hModelLast && !l.hMakroFirst && !l.hMakroLast &&
         !l.hMakroIOSymFirst && !l.hMakroIOSymLast && !l.hLineFirst && !l.hLineLast && !l.hTextFirst &&
         !l.hTextLast;
}

// Reads, links and gives pictures, as opening a document does.
int Load(const std::string& path, Layout& layout) {
  int rc = ReadLayoutFile(path, layout);
  if (rc == 0) rc = CREATECHAINLAYOUT(layout);
  if (rc != 0) {
    Check(Empty(layout), "a refused file left records behind");
    Check(rc == -1 && platform::FileError() == platform::SYSERR_INVALID_DATA, "refused without error 13");
    return rc;
  }
  READMODELBMPS(layout.hModelFirst);
  return 0;
}

void Drop(Layout& layout) {
  FREEMODELBMPS(layout.hModelFirst);
  FREELAYOUT(layout);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string in = ScratchPath("in.LAY");
  static const std::string out = ScratchPath("out.LAY");
  Put(in, data, size);

  Layout first;
  if (Load(in, first) == 0) {
    std::string written = Save(out, first);
    Layout second;
    Check(Load(out, second) == 0, "a written drawing does not load");
    Check(Save(in, second) == written, "a written drawing does not write back byte for byte");
    Drop(second);
  }
  Drop(first);
  Check(platform::LivePictureCount() == 0, "pictures leaked");
  return 0;
}
