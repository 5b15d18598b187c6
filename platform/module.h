// Loadable modules: a shared library loaded by path, its exported entries looked up by name.
//
//   LoadModule     dlopen(path, RTLD_NOW | RTLD_LOCAL); null when it cannot be loaded
//   ModuleEntry    an exported entry by name; null when the module has none
//   FreeModule     releases a module (null is allowed)
#pragma once

#include <string>

namespace platform {

using ModuleHandle = void*;

ModuleHandle LoadModule(const std::string& path);
void* ModuleEntry(ModuleHandle module, const char* name);
void FreeModule(ModuleHandle module);

}  // namespace platform
