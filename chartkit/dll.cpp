// CHARTKIT.DLL asks Graph (GRAPH.DLL) everything it needs to know about curves: its own copy of
// the Graph hooks is filled when the library is loaded, before a host can call it.
#include "outside/graph/hooks.h"

namespace {

struct GraphAtLoad {
  GraphAtLoad() { graph::InstallGraph(); }
} g_graphAtLoad;

}  // namespace
