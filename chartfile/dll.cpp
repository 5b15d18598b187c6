// CHARTFILE.DLL reads components and their sizes through Graph (GRAPH.DLL) and, in the build
// with windows, shows the wait cursor of the host's window layer while it saves: both are set
// up when the library is loaded, before a host can call it.
#include "chartkit/cursor.h"
#include "outside/graph/hooks.h"
#ifdef TESSEL_WITH_WINDOWS
#include "platform/gui/qt_responder.h"
#endif

namespace {

struct SetUpAtLoad {
  SetUpAtLoad() {
    graph::InstallGraph();
#ifdef TESSEL_WITH_WINDOWS
    chartkit::SetCursorHooks({platform::SetWaitCursor});
#endif
  }
} g_setUpAtLoad;

}  // namespace
