// Fuzz target for profile files (the macro usage registries): the input is a whole profile file.
// Whatever it holds, an unchanged profile gives back its own bytes; a key that is set reads back
// with its value, also after the bytes are parsed again, and every other section keeps its keys;
// a key that is erased is one key fewer.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"

namespace {

void Check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "fuzz_profile: %s\n", what);
    std::abort();
  }
}

// The section a registry is kept in and one another program might have put beside it.
constexpr std::string_view kSection = "ZEDRIX - Makrobenutzung";
constexpr std::string_view kOther = "Fremd";

bool StorableValue(std::string_view v) {
  auto blank = [](char c) { return c == ' ' || c == '\t'; };
  return v.find_first_of("\r\n") == std::string_view::npos && (v.empty() || (!blank(v.front()) && !blank(v.back())));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  platform::Profile p = platform::Profile::Parse(bytes);
  Check(p.bytes() == bytes, "an unchanged profile does not give back its bytes");

  // The key and value to set come from the input's first line, split at its first '='.
  const std::string_view first = bytes.substr(0, bytes.find('\n'));
  const size_t eq = first.find('=');
  const std::string key(first.substr(0, eq == std::string_view::npos ? first.size() : eq));
  const std::string value(eq == std::string_view::npos ? std::string_view("1") : first.substr(eq + 1));
  if (!platform::Profile::IsStorableKey(key) || !StorableValue(value)) return 0;

  const std::vector<std::string> otherKeys = p.keys(kOther);
  p.set(kSection, key, value);
  Check(p.value(kSection, key) == value, "a key set does not read back");
  platform::Profile again = platform::Profile::Parse(p.bytes());
  Check(again.value(kSection, key) == value, "a key set does not read back from the bytes");
  Check(again.keys(kOther) == otherKeys, "setting a key changed another section");

  const size_t before = again.keys(kSection).size();
  Check(again.erase(kSection, key), "a key set cannot be erased");
  Check(again.keys(kSection).size() + 1 == before, "erasing removed other than one key");
  return 0;
}
