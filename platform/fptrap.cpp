/*
 * Turns a floating-point fault between ArmFpTrap and DisarmFpTrap into a siglongjmp back to the
 * caller's catch point. InstallFpTrap puts OnFpe in place for SIGFPE; ArmFpTrap then saves the
 * environment and unmasks the traps, and DisarmFpTrap undoes that. The state is shared through
 * g_trap, whose point doubles as the armed flag. Both ways out, OnFpe and JumpToFpCatch, clear
 * point before jumping, so one arming yields at most one jump and the next batch must arm again.
 */
#include "platform/fptrap.h"

#include <signal.h>

#include <cfenv>
#include <cstring>

namespace platform {

namespace {

constexpr int kTrapped = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

struct TrapState {
  bool installed = false;
  struct sigaction previous {};
  FpCatch* volatile point = nullptr;
  fenv_t saved{};
  bool haveSaved = false;
  fenv_t held{};
  int holds = 0;
  volatile sig_atomic_t code = 0;
};
TrapState g_trap;

void OnFpe(int sig, siginfo_t* info, void*) {
  FpCatch* point = g_trap.point;
  if (point == nullptr) {
    // Not ours (no batch runs): the default action ends the program as it would have without us.
    signal(sig, SIG_DFL);
    return;
  }
  g_trap.code = FpCodeOfSignal(info ? info->si_code : 0);
  g_trap.point = nullptr;
  feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
  siglongjmp(point->jump, FPCATCH_EXCEPTION);
}

}  // namespace

int FpCodeOfSignal(int siCode) {
  switch (siCode) {
    case FPE_INTDIV:
    case FPE_FLTDIV: return FPCODE_ZERODIVIDE;
    case FPE_INTOVF:
    case FPE_FLTOVF: return FPCODE_OVERFLOW;
    case FPE_FLTUND: return FPCODE_UNDERFLOW;
    case FPE_FLTRES: return FPCODE_INEXACT;
    default: return FPCODE_INVALID;
  }
}

bool InstallFpTrap() {
  if (g_trap.installed) return true;
  struct sigaction action;
  std::memset(&action, 0, sizeof action);
  action.sa_sigaction = OnFpe;
  // SA_NODEFER keeps SIGFPE unblocked inside the handler, which may leave by a jump instead of
  // returning.
  action.sa_flags = SA_SIGINFO | SA_NODEFER;
  sigemptyset(&action.sa_mask);
  if (sigaction(SIGFPE, &action, &g_trap.previous) != 0) return false;
  g_trap.installed = true;
  return true;
}

bool RemoveFpTrap() {
  DisarmFpTrap();
  if (!g_trap.installed) return true;
  g_trap.installed = false;
  return sigaction(SIGFPE, &g_trap.previous, nullptr) == 0;
}

bool FpTrapInstalled() { return g_trap.installed; }

void ArmFpTrap(FpCatch* point) {
  fegetenv(&g_trap.saved);
  g_trap.haveSaved = true;
  g_trap.holds = 0;
  g_trap.code = 0;
  feclearexcept(FE_ALL_EXCEPT);
  g_trap.point = point;
  feenableexcept(kTrapped);
}

void DisarmFpTrap() {
  g_trap.point = nullptr;
  // Also after a jump out of the handler, whatever state the handler left.
  if (g_trap.haveSaved) {
    feclearexcept(FE_ALL_EXCEPT);
    fesetenv(&g_trap.saved);
    g_trap.haveSaved = false;
  }
  // The saved environment may itself have had traps unmasked, so masking follows the restore.
  fedisableexcept(FE_ALL_EXCEPT);
  feclearexcept(FE_ALL_EXCEPT);
  g_trap.holds = 0;
}

bool FpTrapArmed() { return g_trap.point != nullptr; }

// Only the outermost hold saves: two nested holds count 0, 1, 2 and leave held as the first one
// stored it, traps included. The resumes count back, and the one reaching 0 restores it.
void HoldFpTrap() {
  if (g_trap.holds++ == 0) feholdexcept(&g_trap.held);
}

void ResumeFpTrap() {
  if (g_trap.holds == 0) return;
  if (--g_trap.holds == 0) {
    feclearexcept(FE_ALL_EXCEPT);
    fesetenv(&g_trap.held);
  }
}

// Stays readable after DisarmFpTrap; ArmFpTrap sets it back to 0.
int LastFpCode() { return g_trap.code; }

void JumpToFpCatch(int value) {
  FpCatch* point = g_trap.point;
  if (point == nullptr) return;
  g_trap.point = nullptr;
  feclearexcept(FE_ALL_EXCEPT);
  fedisableexcept(FE_ALL_EXCEPT);
  siglongjmp(point->jump, value);
}

}  // namespace platform
