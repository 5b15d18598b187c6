// CHARTKIT.DLL and CHARTFILE.DLL as a host loads them: exactly the system's names exported,
// Graph installed by the libraries themselves, the window procedures working on the host's
// windows and the writer saving through Graph.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "chartfile/chartfile.h"
#include "chartkit/chartkit.h"
#include "outside/graph/graph.h"
#include "platform/gui/window.h"
#include "platform/testsupport/temp_dir.h"

namespace {

// Kept at namespace scope so that they outlive the GUI application that receives them.
int g_argc = 1;
char g_arg0[] = "chartkit_dll_tests";
char* g_argv[] = {g_arg0, nullptr};

// Reads a library's dynamic symbol table through nm. A pipe that cannot be opened gives an empty
// set, which then fails the comparison with the expected names.
std::set<std::string> Exported(const std::string& file) {
  std::set<std::string> names;
  // Only defined symbols count, so imports from other libraries do not appear as exports.
  // TESSEL_PROGRAM_DIR must be set, because its value goes straight into a std::string.
  const std::string command = "nm -D --defined-only --format=just-symbols '" +
                              std::string(std::getenv("TESSEL_PROGRAM_DIR")) + "/" + file + "'";
  FILE* p = popen(command.c_str(), "r");
  if (!p) return names;
  // A symbol longer than 511 characters would arrive in pieces and count as several names.
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    if (!s.empty()) names.insert(s);
  }
  pclose(p);
  return names;
}

// Sets are compared for equality, so a missing export and an extra one both fail. Adding a
// DIAGRAM_ procedure means adding its name here.
TEST(DisplayLibraries, ExportExactlyTheSystemsNames) {
  std::set<std::string> chartkit;
  for (const char* n :
       {"INIT", "HEADERCOPY", "KNOTWITHCURVE", "COPYMEASUREDVALUESET", "SETRANGES", "COMPARERANGES", "DESTROY",
        "GETACTIVECURVES", "EXISTCURVE", "GETPOSSIBLEFIGURES", "UPDATEWND", "SETPRESENTATIONRANGE",
        "GETPRESENTATIONRANGE", "COMPUTATETHESCALE", "MOVEAXISWND", "ISVISIBLE", "SETVISIBLEFLAG", "GETSCALEFLAG",
        "SETSCALEFLAG", "GETFIGUREFLAG", "SETFIGUREFLAG", "GETGRIDFLAG", "SETGRIDFLAG", "GETORIGINFLAG",
        "SETORIGINFLAG", "GETGENERALVIEWFLAG", "SETGENERALVIEWFLAG", "GETMOVEAXISFLAG", "SETMOVEAXISFLAG",
        "GETLEGENDFLAG", "SETLEGENDFLAG", "GETPAILFLAG", "SETPAILFLAG", "GETSCROLLBARFLAG", "SETSCROLLBARFLAG",
        "FIGUREFLAGCHANGED", "ORIGINFLAGCHANGED", "GRIDFLAGCHANGED", "MOVEAXISFLAGCHANGED", "PUTDIAGRAMFLAGS"})
    chartkit.insert(std::string("DIAGRAM_") + n);
  EXPECT_EQ(Exported("CHARTKIT.DLL"), chartkit);
  // Besides the system's name, our own reader for hosts that open saved diagrams.
  std::set<std::string> chartfile = Exported("CHARTFILE.DLL");
  // Matched by prefix because a mangled C++ name goes on with its parameter types.
  std::erase_if(chartfile, [](const std::string& s) { return s.rfind("_ZN9chartfile15ReadDiagramFile", 0) == 0; });
  EXPECT_EQ(chartfile, std::set<std::string>{"SAVEDIAGRAM"});
  const std::set<std::string> graph = {
      "GraphInitCurve",  "GraphCurveUsable", "GraphReleaseCurve", "GraphCurveXMin",   "GraphCurveXMax",
      "GraphCurveYMin",  "GraphCurveYMax",   "GraphCurveActive",  "GraphCurveFigures", "GraphLinkCurve",
      "GraphUnlinkCurve", "GraphComponent",  "GraphProbability",  "GraphComponentSize", "GraphDrawDiagram",
      "GraphFigureName"};
  EXPECT_EQ(Exported("GRAPH.DLL"), graph);
}

// Passes messages on unchanged; the test draws by direct library calls instead of from a message.
long Plain(platform::WindowHandle w, platform::Msg msg, uintptr_t wp, intptr_t lp) {
  return platform::DefaultWindowProc(w, msg, wp, lp);
}

// No hook is set here: the static initialiser in CHARTKIT.DLL has to do it before the first call.
TEST(DisplayLibraries, DrawAndSaveADiagramWithGraphInstalledByThemselves) {
  platform::EnsureGuiApplication(g_argc, g_argv);
  DiagramRecord d;
  DIAGRAM_INIT(&d);
  std::vector<double> xy = {0, 0, 1, 0.5, 2, 1};
  MEASUREDVALUESET set{};
  set.Type = VALTYPE_DOUBLE;
  set.bTupel = 1;
  set.Count = 3;
  // The values stay the vector's; the curve works on its own copy, which DIAGRAM_DESTROY frees.
  set.hMemValueAnchor = xy.data();
  // Without Graph the curve would be refused (0).
  ASSERT_EQ(DIAGRAM_KNOTWITHCURVE(&d, &set), KNOT_ATTACHED);
  EXPECT_EQ(DIAGRAM_GETFIGUREFLAG(&d), 1u);

  // A window of the host's own window layer, repainted through the library.
  if (!platform::IsWindowClassRegistered("DllDiagram")) platform::RegisterWindowClass({"DllDiagram", 0, Plain, 0xFFFFFF, "", ""});
  platform::WindowHandle w = platform::CreateWindow("DllDiagram", "Diagramm", platform::STYLE_VISIBLE, 0, 0, 300, 200, nullptr, 0);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(DIAGRAM_UPDATEWND(w, &d), 1);
  // The scaling needs a rectangle wider than 70 and higher than 35 pixels; 300 by 200 leaves 230
  // and 165 for the curve.
  DIAGRAM_SETPRESENTATIONRANGE(&d, {0, 0, 300, 200});
  ASSERT_EQ(DIAGRAM_COMPUTATETHESCALE(&d), 1);
  EXPECT_EQ(GraphDrawDiagram(platform::BackingImage(w), &d), 1);
  // Black at column xOrigin shows that the scaling and the drawing agree on where x = 0 lies.
  EXPECT_EQ(platform::BackingImage(w)->pixel(d.xOrigin, 50) & 0xFFFFFF, 0u) << "the y axis";
  platform::DestroyWindow(w);

  // The writer reads the values through Graph: 554 bytes, one section of 414, 3 values of 16.
  platform::TempDir tmp("chartkit-dll");
  std::snprintf(d.fileName, sizeof d.fileName, "A.DIA");
  std::snprintf(d.directory, sizeof d.directory, "%s", tmp.path().c_str());
  ASSERT_EQ(SAVEDIAGRAM(nullptr, &d), 1);
  struct stat st {};
  ASSERT_EQ(stat((tmp.dir() + "A.DIA").c_str(), &st), 0);
  // That is 1016 bytes; each value is a pair of 8-byte components.
  EXPECT_EQ(st.st_size, 554 + 414 + 3 * 16);
  EXPECT_EQ(DIAGRAM_DESTROY(&d), 1);
}

}  // namespace
