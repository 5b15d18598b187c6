// Graph as the diagram procedures' and the diagram file writer's curve library: the hooks that
// call GRAPH.DLL. A host (tessel-cli, tessel-view) installs them once where it sets up the
// display libraries; CHARTKIT.DLL and CHARTFILE.DLL install them themselves when loaded.
#pragma once

#include "chartkit/graph.h"

namespace graph {

// Every hook filled with the Graph entry of its ordinal.
chartkit::GraphHooks ChartkitHooks();
// chartkit::SetGraphHooks(ChartkitHooks()).
void InstallGraph();

}  // namespace graph
