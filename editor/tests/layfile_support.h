// Small helpers the layout file tests share: temporary files, loading bytes, saving a drawing.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "editor/datamod.h"
#include "editor/layfile.h"

namespace lftest {

inline std::string TempPath(const std::string& name) {
  return ::testing::TempDir() + "tessel_layfile_" + std::to_string(::getpid()) + "_" + name;
}

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads `bytes` as a file, as opening a document does before it links the drawing.
inline int LoadBytes(const std::string& bytes, Layout& layout) {
  std::string path = TempPath("in.LAY");
  WriteBytes(path, bytes);
  int rc = ReadLayoutFile(path, layout);
  std::remove(path.c_str());
  return rc;
}

// Writes the drawing as saving a document does and returns the file's bytes.
inline std::string SaveBytes(const Layout& layout) {
  std::string path = TempPath("out.LAY");
  std::string bytes;
  {
    platform::File f = platform::File::Create(path);
    EXPECT_TRUE(f.isOpen());
    EXPECT_EQ(WriteSignature(f), 0);
    EXPECT_EQ(WRITELAYOUT(f, layout), 0);
    EXPECT_TRUE(f.close());
  }
  bytes = ReadBytes(path);
  std::remove(path.c_str());
  return bytes;
}

inline bool AnchorEmpty(const Layout& l) {
  return !l.hPinFirst && !l.hPinLast && !l.hModelFirst && !l.hModelLast && !l.hMakroFirst && !l.hMakroLast &&
         !l.hMakroIOSymFirst && !l.hMakroIOSymLast && !l.hLineFirst && !l.hLineLast && !l.hTextFirst &&
         !l.hTextLast;
}

template <class T>
int Count(const T* first) {
  int n = 0;
  for (; first; first = first->hNext) ++n;
  return n;
}

template <class T>
T* Nth(T* first, int n) {
  while (first && n-- > 0) first = first->hNext;
  return first;
}

// Hex listing of a byte string for readable failure messages.
inline std::string Hex(const std::string& bytes) {
  std::ostringstream out;
  for (size_t i = 0; i < bytes.size(); ++i) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02x", static_cast<unsigned char>(bytes[i]));
    out << (i % 16 == 0 ? (i ? "\n" : "") : " ") << buf;
  }
  return out.str();
}

}  // namespace lftest
