#include "documents/makroman.h"

#include <charconv>
#include <new>
#include <set>
#include <string_view>
#include <vector>

#include "documents/makroinsert.h"
#include "messages/errorproc.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/profile.h"
#include "platform/progdir.h"
#include "resources/message_kinds.h"

namespace {

MakroManState g_state;

constexpr unsigned kInfo = platform::BOX_OK | platform::BOX_ICONINFORMATION;
constexpr size_t kMaxMakroName = MAKRONAME_LEN - 1;
constexpr size_t kMaxMakroDir = MAKROFILEDIR_LEN - 1;

void Message(uint16_t kind, const std::string& argument) {
  ERRORPROC(g_state.owner, kind, kInfo, argument.c_str());
}

// The message for a registry that could not be read or written: the system's error number.
void RegistryErrorMessage(const std::string& registry) {
  int err = platform::FileError();
  Message(static_cast<uint16_t>(err > 0 ? err : MSG_INVALID_FILE), registry);
}

bool NameIsSafe(std::string_view name) {
  return !name.empty() && name.size() <= kMaxMakroName && name != "." && name != ".." &&
         name.find('/') == std::string_view::npos;
}

bool DirectoryIsSafe(std::string_view dir) {
  if (dir.empty() || dir.size() > kMaxMakroDir || dir.front() != '/') return false;
  size_t at = 0;
  while (at <= dir.size()) {
    size_t slash = dir.find('/', at);
    if (slash == std::string_view::npos) slash = dir.size();
    if (dir.substr(at, slash - at) == "..") return false;
    at = slash + 1;
  }
  return true;
}

// A value that is not a count counts as no use.
int ParseCount(const std::optional<std::string>& text) { return RegistryCount(text).value_or(0); }

// The number of distinct layout keys (a key spelled twice counts once: the first one is read).
int LayoutKeyCount(const platform::Profile& registry) {
  std::set<std::string> seen;
  for (const std::string& key : registry.keys(MAKRO_REGISTRY_SECTION)) {
    std::string upper = platform::UpperCase(key);
    if (upper != MAKRO_REGISTRY_COUNTER) seen.insert(upper);
  }
  return static_cast<int>(seen.size());
}

// The registries the objects of one usage state touch, each with its number of objects, in the
// order of the objects. References that are unsafe are reported (once each) and left out.
struct RegistryUse {
  std::string path;
  int objects = 0;
};
std::vector<RegistryUse> UsesOfState(MakroStruct* first, uint8_t state) {
  std::vector<RegistryUse> uses;
  std::set<std::string> refused;
  for (MakroStruct* m = first; m; m = m->hNext) {
    if (m->SaveState != state) continue;
    std::optional<std::string> path = MakroRegistryPath(*m);
    if (!path) {
      std::string reference = std::string(FieldText(m->info.MakroFileDir)) + std::string(FieldText(m->info.MakroName));
      if (refused.insert(reference).second) Message(MSG_PATH_NOT_FOUND, reference);
      continue;
    }
    RegistryUse* use = nullptr;
    for (RegistryUse& u : uses)
      if (u.path == *path) use = &u;
    if (!use) use = &uses.emplace_back(RegistryUse{*path, 0});
    ++use->objects;
  }
  return uses;
}

// The layout key must read back as itself, or the registry would count another file.
bool LayoutKeyIsStorable(const std::string& layoutPath) {
  if (platform::Profile::IsStorableKey(layoutPath)) return true;
  Message(MSG_BAD_FILE_NAME, layoutPath);
  return false;
}

// All uses of one registry are counted in one change of the file, and the counter is written in
// the same change as the layout's key: a failure leaves the registry exactly as it was.
void Register(const RegistryUse& use, const std::string& layoutPath) {
  std::optional<platform::Profile> registry = platform::Profile::Load(use.path);
  if (!registry) {
    if (platform::FileError() != platform::SYSERR_FILE_NOT_FOUND) {
      RegistryErrorMessage(use.path);
      return;
    }
    registry = platform::Profile::Parse("");
    registry->set(MAKRO_REGISTRY_SECTION, MAKRO_REGISTRY_COUNTER, "0");
  }
  int objects = ParseCount(registry->value(MAKRO_REGISTRY_SECTION, layoutPath));
  registry->set(MAKRO_REGISTRY_SECTION, layoutPath, std::to_string(objects + use.objects));
  registry->set(MAKRO_REGISTRY_SECTION, MAKRO_REGISTRY_COUNTER, std::to_string(LayoutKeyCount(*registry)));
  if (!registry->Save(use.path)) RegistryErrorMessage(use.path);
}

void Withdraw(const RegistryUse& use, const std::string& layoutPath) {
  std::optional<platform::Profile> registry = platform::Profile::Load(use.path);
  if (!registry) {
    // No registry: nothing is counted for this layout.
    if (platform::FileError() != platform::SYSERR_FILE_NOT_FOUND) RegistryErrorMessage(use.path);
    return;
  }
  int objects = ParseCount(registry->value(MAKRO_REGISTRY_SECTION, layoutPath));
  if (objects == 0) return;
  if (objects <= use.objects) registry->erase(MAKRO_REGISTRY_SECTION, layoutPath);
  else registry->set(MAKRO_REGISTRY_SECTION, layoutPath, std::to_string(objects - use.objects));
  int layouts = LayoutKeyCount(*registry);
  if (layouts == 0) {
    if (!platform::DeleteFile(use.path)) RegistryErrorMessage(use.path);
    return;
  }
  registry->set(MAKRO_REGISTRY_SECTION, MAKRO_REGISTRY_COUNTER, std::to_string(layouts));
  if (!registry->Save(use.path)) RegistryErrorMessage(use.path);
}

template <class F>
void ForEachRegistry(MakroStruct* first, uint8_t state, const std::string& layoutPath, F&& change) {
  try {
    std::vector<RegistryUse> uses = UsesOfState(first, state);
    if (uses.empty() || !LayoutKeyIsStorable(layoutPath)) return;
    for (const RegistryUse& use : uses) change(use, layoutPath);
  } catch (const std::bad_alloc&) {
    ERRORPROC(g_state.owner, MSG_OUT_OF_MEMORY, kInfo, nullptr);
  }
}

}  // namespace

MakroManState& MakroMan() { return g_state; }

void INIT_MAKROMAN(platform::WindowHandle mainWindow) {
  FreePendingMakroInsert();
  g_state = MakroManState{};
  g_state.makroDir = platform::WithSlash(platform::ProgramDirectory());
  g_state.owner = mainWindow;
}

int ISUSEDMAKRO(const std::string& path) {
  std::string registry = platform::WithoutExtension(path) + ".MID";
  return platform::FileExists(platform::ResolveCaseInsensitive(registry)) ? 1 : 0;
}

int AREMAKROSINLAYOUT(const MakroStruct* first) {
  for (const MakroStruct* m = first; m; m = m->hNext)
    if (m->SaveState == SAVE_REGISTERED || m->SaveState == SAVE_INSERTED) return 1;
  return 0;
}

void RegisterMacroUse(MakroStruct* first, uint8_t state, const std::string& layoutPath) {
  ForEachRegistry(first, state, layoutPath, Register);
}

void WithdrawMacroUse(MakroStruct* first, uint8_t state, const std::string& layoutPath) {
  ForEachRegistry(first, state, layoutPath, Withdraw);
}

void SetMacroUsageState(MakroStruct* first, uint8_t state) {
  for (MakroStruct* m = first; m; m = m->hNext) m->SaveState = state;
}

std::optional<int> RegistryCount(const std::optional<std::string>& text) {
  if (!text || text->empty()) return std::nullopt;
  int n = 0;
  auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
  if (ec != std::errc() || end != text->data() + text->size() || n < 0) return std::nullopt;
  return n;
}

std::optional<std::string> MakroRegistryPath(const MakroStruct& makro) {
  std::string_view name = FieldText(makro.info.MakroName);
  std::string_view dir = FieldText(makro.info.MakroFileDir);
  if (!MakroReferenceIsSafe(name, dir)) return std::nullopt;
  std::string path = platform::WithSlash(std::string(dir)) + std::string(name) + ".MID";
  return platform::ResolveCaseInsensitive(path);
}

bool MakroReferenceIsSafe(std::string_view name, std::string_view dir) { return NameIsSafe(name) && DirectoryIsSafe(dir); }
