/*
 * Loads shared libraries and looks up their entries through dlfcn.
 */
#include "platform/module.h"

#include <dlfcn.h>

namespace platform {

// RTLD_NOW makes an unresolved symbol fail here, not at a later call.
ModuleHandle LoadModule(const std::string& path) { return ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL); }

void* ModuleEntry(ModuleHandle module, const char* name) { return module ? ::dlsym(module, name) : nullptr; }

void FreeModule(ModuleHandle module) {
  if (module) ::dlclose(module);
}

}  // namespace platform
