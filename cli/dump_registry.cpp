// tessel-cli dump for macro usage registries (.MID): the counter as written and every layout key
// of the usage section with its number of objects, in file order.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/cli.h"
#include "documents/makroman.h"
#include "messages/errorproc.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "resources/message_kinds.h"

namespace {

// Lists a macro usage registry, a profile file accepted by its extension alone. One section holds
// both the counter and the layout keys, so the counter is fetched by its key and the remaining
// keys are collected as entries. The text listing shows the values as written, the JSON listing
// turns them into numbers or null.
bool AcceptsRegistry(const std::string& path, const std::string&) { return cli::UpperExtension(path) == "MID"; }

// One layout key with its value; uses stays empty when the profile returns no value for the key.
struct Entry {
  std::string layout;
  std::optional<std::string> uses;
};

std::vector<Entry> LayoutEntries(const platform::Profile& registry) {
  std::vector<Entry> out;
  // The key is upper-cased before the comparison, so a counter written in any case is kept out of
  // the layouts; the order of keys() is preserved.
  for (const std::string& key : registry.keys(MAKRO_REGISTRY_SECTION))
    if (platform::UpperCase(key) != MAKRO_REGISTRY_COUNTER)
      out.push_back({key, registry.value(MAKRO_REGISTRY_SECTION, key)});
  return out;
}

// An absent counter prints as missing, but an absent use count prints as an empty string.
void DumpText(const platform::Profile& registry, std::FILE* out) {
  std::optional<std::string> counter = registry.value(MAKRO_REGISTRY_SECTION, MAKRO_REGISTRY_COUNTER);
  std::vector<Entry> entries = LayoutEntries(registry);
  std::fprintf(out, "macro usage registry: LAYCOUNTER %s  layout keys %zu\n",
               counter ? cli::JsonString(*counter).c_str() : "missing", entries.size());
  for (const Entry& e : entries)
    std::fprintf(out, "  %s  uses %s\n", cli::JsonString(e.layout).c_str(), cli::JsonString(e.uses.value_or("")).c_str());
}

// Text that RegistryCount cannot turn into a number becomes null, so a consumer can tell it from a
// real 0.
std::string JsonCount(const std::optional<std::string>& text) {
  std::optional<int> n = RegistryCount(text);
  return n ? std::to_string(*n) : "null";
}

void DumpJson(const platform::Profile& registry, std::FILE* out) {
  std::optional<std::string> counter = registry.value(MAKRO_REGISTRY_SECTION, MAKRO_REGISTRY_COUNTER);
  std::fprintf(out, "{\"kind\":\"macro usage registry\",\"layCounter\":%s,\"layouts\":[", JsonCount(counter).c_str());
  // The loop has no index, so this flag keeps the comma away from the first layout.
  bool first = true;
  for (const Entry& e : LayoutEntries(registry)) {
    std::fprintf(out, "%s{\"path\":%s,\"uses\":%s}", first ? "" : ",", cli::JsonString(e.layout).c_str(),
                 JsonCount(e.uses).c_str());
    first = false;
  }
  std::fprintf(out, "]}\n");
}

int DumpRegistry(const std::string& path, bool json, std::FILE* out, std::FILE*) {
  std::optional<platform::Profile> registry = platform::Profile::Load(path);
  if (!registry) {
    // A positive error code becomes the message number itself, so 2 raises message 2; zero or a
    // negative code falls back on MSG_INVALID_FILE.
    int err = platform::FileError();
    ERRORPROC(nullptr, static_cast<uint16_t>(err > 0 ? err : MSG_INVALID_FILE), platform::BOX_OK | platform::BOX_ICONINFORMATION,
              path.c_str());
    return cli::EXIT_REFUSED;
  }
  json ? DumpJson(*registry, out) : DumpText(*registry, out);
  return cli::EXIT_DONE;
}

}  // namespace

TESSEL_CLI_DUMPER(registry, "macro usage registry", AcceptsRegistry, DumpRegistry);
