// CHARTKIT.DLL asks Graph (GRAPH.DLL) everything it needs to know about curves and shows the
// wait cursor of the host's window layer while it attaches a set: both are set up when the
// library is loaded, before a host can call it.
#include "chartkit/cursor.h"
#include "outside/graph/hooks.h"
#include "platform/gui/qt_responder.h"

namespace {

struct SetUpAtLoad {
  SetUpAtLoad() {
    graph::InstallGraph();
    chartkit::SetCursorHooks({platform::SetWaitCursor});
  }
} g_setUpAtLoad;

}  // namespace
