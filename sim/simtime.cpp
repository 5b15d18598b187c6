#include "sim/simtime.h"

#include <cmath>
#include <limits>

#include "messages/errorproc.h"
#include "sim/engine.h"

namespace {

SimTimeSettings g_settings;

bool Valid(const SimTimeSettings& s) {
  double D = s.D.value, W = s.W.value, H = s.H.value;
  if (!std::isfinite(D) || !std::isfinite(W) || !std::isfinite(H)) return false;
  if (H >= D || D == 0.0 || W == 0.0 || W > D) return false;
  // Negative settings would run the clock backwards or never end.
  return W > 0.0 && D > 0.0 && H >= 0.0;
}

int32_t Invalid() {
  ERRORPROC(SimHooksInUse().mainWindow, MSG_BAD_SIM_TIMES, platform::BOX_OK | platform::BOX_ICONINFORMATION, nullptr);
  return -1;
}

}  // namespace

SimTimeSettings& SimTime() { return g_settings; }

void INIT_SIMTIME() { g_settings = SimTimeSettings{}; }

int32_t GETSTEPS(const SimTimeSettings& settings, int runFlag) {
  if (!Valid(settings)) return Invalid();
  const double D = settings.D.value, W = settings.W.value, H = settings.H.value;
  double T = SimEndTime();
  // The steps granted so far and the new ones must stay countable in 31 bits.
  const double room = static_cast<double>(std::numeric_limits<int32_t>::max()) - SimStepTotal();
  if (!(D >= T)) return 0;
  if (runFlag == 0) {
    if (room < 1.0) return Invalid();
    SetSimEndTime(T + W);
    return 1;
  }
  double x = (H > 0.0 && H > T) ? (H - T) / W : (D - T) / W;
  if (!std::isfinite(x) || x + 2.0 > room) return Invalid();
  double n = std::trunc(x);
  double f = x - n;
  // The rest of a step is compared with half the step width, as the system always did.
  int32_t result = static_cast<int32_t>(n) + 1 + (0.5 * W < f ? 1 : 0);
  SetSimEndTime(T + result * W);
  return result;
}

int TestChange(const std::string& oldText, const std::string& newText) {
  return SimRunning() && oldText != newText ? 1 : 0;
}
