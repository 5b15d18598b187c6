// tessel-cli simulate FILE.LAY -D DURATION -W STEP [-H HALT] [--set N] [--record ID[:N]]...
//                    [--out NAME] [--compiled] [--progress] [--yes]
//
// Translates the layout (and builds its module for --compiled), chooses the outputs as the output
// selection does (--record 5:2 is "Ausgang 2" of the element with identifier 5), and makes one
// "bis Ende" request with the engine the simulation dialog uses: -H ends the run at the halt
// time. The measured-value file NAME.DAT (default "SaveDat") is written in the layout's
// directory. Prints the steps executed and the elapsed simulated time.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/cmd_translate.h"
#include "cli/options.h"
#include "editor/datamod.h"
#include "messages/errorproc.h"
#include "params/parfile.h"
#include "resources/commands.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "sim/engine.h"
#include "sim/savelist.h"
#include "sim/simtime.h"
#include "translator/buildctl.h"
#include "translator/workfiles.h"

namespace {

const char* const kUsage =
    "simulate FILE.LAY -D DURATION -W STEP [-H HALT] [--set N] [--record ID[:N]]... [--out NAME] [--compiled] "
    "[--progress] [--yes]";

struct Options {
  std::string path;
  SimTimeSettings times;
  // -1 means that --set was not given, and RunIt then leaves the parameter table selection alone.
  int set = -1;
  std::vector<std::pair<unsigned, unsigned>> records;  // identifier, output number from 1
  std::string out = "SaveDat";
  bool compiled = false;
  bool progress = false;
  bool yes = false;
};

// The conversion gets a copy, so v.text keeps the time exactly as typed. Text longer than
// SIMTIME_TEXT_LEN is refused before anything is converted.
bool ParseTime(const std::string& text, SimTimeValue& v) {
  if (text.size() > SIMTIME_TEXT_LEN) return false;
  std::string copy = text;
  if (STRINGTODOUBLE(v.value, copy) != 1 || copy.empty()) return false;
  v.text = text;
  return true;
}

// Takes plain digits only, without sign or blanks. Five digits at most keep the value at or below
// 99999, so the sum cannot overflow; tighter ranges are up to the caller. On failure v may hold a
// partial value: "12x" leaves 12.
bool ParseUnsigned(const std::string& text, unsigned& v) {
  if (text.empty() || text.size() > 5) return false;
  v = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + static_cast<unsigned>(c - '0');
  }
  return true;
}

// The output file name rules: no directory, none of the characters the system forbids, no control
// character, no leading "."; cut at its last "."; at most 8 characters.
bool ValidOutName(std::string& name) {
  if (name.empty() || name[0] == '.') return false;
  // The control character test comes first and also catches a zero byte, which strchr would
  // otherwise find as the end of its list.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7f || std::strchr("\\|<>[]+=;:,\"/", c)) return false;
  // Cut before the length is measured, so "RESULT01.DAT" passes as the eight characters
  // "RESULT01", while "a.b.c" becomes "a.b".
  size_t dot = name.rfind('.');
  if (dot != std::string::npos) name.resize(dot);
  return !name.empty() && name.size() <= 8;
}

int Parse(const cli::Invocation& inv, Options& o) {
  cli::Options a(inv, kUsage);
  a.value("-D", "a number").value("-W", "a number").value("-H", "a number");
  a.value("--set", "a set number 0 ... 9").repeated("--record", "ID or ID:N").value("--out", "a name");
  a.flag("--compiled").flag("--progress").flag("--yes");
  if (int exit = a.parse()) return exit;
  if (int exit = a.files(1, 1)) return exit;
  o.path = a.file(0);
  if (!a.has("-D") || !a.has("-W")) return a.error("-D and -W are needed");
  for (const char* name : {"-D", "-W", "-H"}) {
    if (!a.has(name)) continue;
    // The letter after the dash picks the field that receives the time; -H may be missing and then
    // keeps its default.
    SimTimeValue& t = name[1] == 'D' ? o.times.D : name[1] == 'W' ? o.times.W : o.times.H;
    if (!ParseTime(a.get(name), t)) return a.error(std::string(name) + " needs a number");
  }
  if (a.has("--set")) {
    unsigned n = 0;
    if (!ParseUnsigned(a.get("--set"), n) || n >= PARFILE_SLOTS) return a.error("--set needs a set number 0 ... 9");
    o.set = static_cast<int>(n);
  }
  for (const std::string& v : a.all("--record")) {
    // Without a colon, substr takes the whole text and the output number stays 1: "7" is output 1
    // of element 7, "5:2" is output 2 of element 5. "5:" is refused because its second half is
    // empty.
    size_t colon = v.find(':');
    unsigned id = 0, n = 1;
    if (!ParseUnsigned(v.substr(0, colon), id) || id == 0 || id > 0xffff ||
        (colon != std::string::npos && (!ParseUnsigned(v.substr(colon + 1), n) || n == 0)))
      return a.error("--record needs ID or ID:N with numbers from 1");
    o.records.emplace_back(id, n);
  }
  if (a.has("--out")) o.out = a.get("--out");
  o.compiled = a.has("--compiled");
  o.progress = a.has("--progress");
  o.yes = a.has("--yes");
  return cli::EXIT_DONE;
}

// The element of the drawing with identifier `id`; its kind and its number of output pins.
void* FindElement(const Layout& layout, unsigned id, uint8_t& kind, unsigned& outputs) {
  // Counts the output pins, passing over entries that have no pin behind them.
  auto count = [](const std::vector<PinInfo>& pins) {
    unsigned n = 0;
    for (const PinInfo& p : pins) n += p.hPin && p.hPin->info.PinType == PIN_OUTPUT;
    return n;
  };
  // Objects marked UNDO_REMOVED are still in the chain but no longer count as part of the drawing.
  // Blocks are searched before macros, and null means that neither has the identifier.
  for (ModelStruct* m = layout.hModelFirst; m; m = m->hNext)
    if (m->UndoState != UNDO_REMOVED && m->info.ID == id) {
      kind = SELKIND_BLOCK;
      outputs = count(m->hModelPins);
      return m;
    }
  for (MakroStruct* m = layout.hMakroFirst; m; m = m->hNext)
    if (m->UndoState != UNDO_REMOVED && m->info.ID == id) {
      kind = SELKIND_MAKRO;
      outputs = count(m->hMakroPins);
      return m;
    }
  return nullptr;
}

int ChooseOutputs(const cli::Invocation& inv, const Options& o) {
  Layout layout;
  GETONLYLAYOUTDAT(layout);
  // Starts from an empty selection, so that only the outputs in o.records are recorded.
  FreeSelectedNode();
  for (auto [id, n] : o.records) {
    uint8_t kind = 0;
    unsigned outputs = 0;
    void* element = FindElement(layout, id, kind, outputs);
    if (!element) {
      std::string text = std::to_string(id);
      ERRORPROC(nullptr, MSG_NO_OBJECT_WITH_ID, platform::BOX_OK | platform::BOX_ICONINFORMATION, text.c_str());
      return cli::EXIT_REFUSED;
    }
    // Has to precede the shift below: with n from 1 to 12 the highest bit is 11, which fits the
    // int16_t mask.
    if (n > outputs || n > 12) {
      std::fprintf(inv.err, "tessel-cli: element %u has no output %u (it has %u)\n", id, n, outputs);
      return cli::EXIT_USAGE;
    }
    // An element has one entry whose mask holds a bit for each chosen output. Records 5:1 and 5:3
    // first add the element with mask 1, then widen it to 1 | 4 = 5; naming the same output twice
    // changes nothing.
    int mask = SearchElementNode(element);
    if (mask < 0) {
      if (!AddSelElement(kind, element)) return cli::EXIT_REFUSED;
      mask = 0;
    }
    SetElementNode(element, static_cast<int16_t>(mask | (1 << (n - 1))));
  }
  return cli::EXIT_DONE;
}

// A bar on standard error, redrawn at most five times a second.
struct Progress {
  bool on = false;
  int32_t from = 0, to = 0;
  uint64_t last = 0;
  int shown = -1;
  void draw(bool final) {
    uint64_t now = platform::MonotonicMilliseconds();
    if (!final && now - last < 200) return;
    last = now;
    // An empty extent counts as finished, which also avoids dividing by zero. At step 50 of 0 to
    // 200, part is 0.25, so 10 of the 40 places are filled and 25% is shown.
    double part = to > from ? static_cast<double>(SimStep() - from) / (to - from) : 1.0;
    int width = 40, filled = static_cast<int>(part * width + 0.5);
    // Nothing is written while the bar's length is unchanged, so the percentage moves only along
    // with it. The final call gets past both this test and the time limit, to end the line.
    if (filled == shown && !final) return;
    shown = filled;
    std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(), std::string(width - filled, '.').c_str(),
                 static_cast<int>(part * 100 + 0.5));
    if (final) std::fputc('\n', stderr);
    std::fflush(stderr);
  }
};
Progress g_progress;

int Translate(const cli::Invocation& inv, const Options& o) {
  if (TRANSLATE() != 1) return cli::EXIT_REFUSED;
  if (!o.compiled) return cli::EXIT_DONE;
  if (COMPILE(CMD_BUILD_BLMSIM) != 1) return cli::EXIT_REFUSED;
  // The make program runs on its own, so its exit status has to be awaited before the module can
  // be started.
  int status = platform::WaitProgram(LastMakeProgram());
  if (status == 0) return cli::EXIT_DONE;
  std::string dir = WorkFileHooksInUse().openDirectory();
  std::fprintf(inv.err, "tessel-cli: the make tool failed (exit status %d); %s%s:\n", status, dir.c_str(), MAKE_ERROR_FILE);
  // The make tool's own error output is passed on if it can be read; the result is a refusal
  // either way.
  if (auto text = platform::ReadWholeFile(dir + MAKE_ERROR_FILE)) std::fwrite(text->data(), 1, text->size(), inv.err);
  return cli::EXIT_REFUSED;
}

// The order matters: outputs, parameter set, file name and times must all be in place before the
// engine starts. Once it has started, both good and bad runs pass through the same stop and reset
// calls before the result is judged.
int RunIt(const cli::Invocation& inv, const Options& o) {
  if (int exit = Translate(inv, o)) return exit;
  if (int exit = ChooseOutputs(inv, o)) return exit;
  if (o.set >= 0) {
    SETPARTABSELECTED(1);
    SETDEFPARTABSELECTED(0);
    SETPARTABCHANGED(0);
    SETPARTABEXT(NumberedParExtension('L', o.set));
  }
  // ValidOutName shortens its argument, so it works on a copy and the message can still show the
  // name as given.
  std::string out = o.out;
  if (!ValidOutName(out)) {
    ERRORPROC(nullptr, MSG_BAD_FILE_NAME, platform::BOX_OK | platform::BOX_ICONEXCLAMATION, o.out.c_str());
    return cli::EXIT_REFUSED;
  }
  SETSAVEWERTENAME(out);
  SimTime() = o.times;
  // As the simulation dialog opens: only settings that grant a step start a run.
  SetSimEndTime(0.0);
  // Only asks whether the times grant a step. The simulated end time is set to zero before and
  // after, so the question does not shift the start of the run.
  if (GETSTEPS(SimTime(), 0) <= 0) return cli::EXIT_REFUSED;
  SetSimEndTime(0.0);

  SimHooks hooks;
  if (o.progress) {
    // Starts afresh, without the time and bar length of an earlier run.
    g_progress = Progress{};
    g_progress.on = true;
    hooks.deliverTimers = [] { g_progress.draw(false); };
  }
  SetSimHooks(hooks);
  int started = o.compiled ? StartSimulation_dll() : StartSimulation();
  if (started != 1) {
    SetSimHooks(SimHooks{});
    return cli::EXIT_REFUSED;
  }
  SETINSIM(1);
  if (o.progress) {
    // The request's extent, as GETSTEPS will grant it.
    SimTimeSettings probe = SimTime();
    // A trial request on a copy of the settings; the end time is then set back so that RunSim
    // starts from zero.
    int32_t steps = GETSTEPS(probe, 1);
    SetSimEndTime(0.0);
    g_progress.from = 0;
    g_progress.to = steps > 0 ? steps : 0;
  }
  int32_t steps = RunSim();
  // The running state and the elapsed time are read here because the engine is stopped further
  // down.
  bool ended = !SimRunning();
  std::string elapsed = SimElapsedText();
  if (o.progress && !ended) g_progress.draw(true);
  if (o.compiled) StopSim_dll();
  else StopSim();
  SETINSIM(0);
  SetSimHooks(SimHooks{});
  FreeSelectedNode();
  // A run that is no longer active when RunSim returns counts as refused, like a negative step
  // count, and prints no result.
  if (steps < 0 || ended) return cli::EXIT_REFUSED;
  std::fprintf(inv.out, "steps executed: %d\nsimulated time: %s\n", steps, elapsed.c_str());
  return cli::EXIT_DONE;
}

int Simulate(const cli::Invocation& inv) {
  Options o;
  if (int exit = Parse(inv, o)) return exit;
  // Lives on this stack frame, so the previous responder has to be put back before the function
  // returns.
  platform::StreamResponder yes(inv.err, true);
  platform::Responder* previous = o.yes ? platform::SetResponder(&yes) : nullptr;
  int exit = cli::OpenForTranslating(o.path);
  // Closing is needed only after a successful open; OpenForTranslating leaves nothing open when it
  // fails.
  if (exit == 0) {
    exit = RunIt(inv, o);
    cli::CloseTranslated();
  }
  if (o.yes) platform::SetResponder(previous);
  return exit;
}

}  // namespace

TESSEL_CLI_COMMAND(simulate, "simulate", kUsage,
                   "translate a layout and simulate it to the end; the chosen outputs go into a measured-value file",
                   Simulate);
