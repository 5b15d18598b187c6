// The floating-point trap of the step loop.
//
// While a batch of steps runs, invalid operation, division by zero and overflow raise SIGFPE
// (inexact, underflow and denormal stay masked); the handler records the exception's code and
// returns to the batch's catch point through siglongjmp with the value 2. Libraries that meet a
// fault they cannot correct return there through the same catch point (JumpToFpCatch, value 1).
// Outside a batch every exception is masked, so toolkit code never runs with traps armed.
//
//   InstallFpTrap / RemoveFpTrap   the SIGFPE handler, from the start to the end of a run
//   ArmFpTrap / DisarmFpTrap       unmask for a batch / mask again and restore the environment
//   HoldFpTrap / ResumeFpTrap      host code inside a batch runs with everything masked
//   LastFpCode                     the code of the exception caught last
//   JumpToFpCatch                  return to the armed catch point
//
// The catch point's sigsetjmp must be made in the frame that is returned to (the batch itself),
// with the signal mask saved (sigsetjmp(point.jump, 1)); frames between it and the faulting code
// must hold nothing that needs cleaning up.
#pragma once

#include <csetjmp>

namespace platform {

// Codes of the caught exceptions, as the system numbers them.
enum FpCode : int {
  FPCODE_INVALID = 129,
  FPCODE_DENORMAL = 130,
  FPCODE_ZERODIVIDE = 131,
  FPCODE_OVERFLOW = 132,
  FPCODE_UNDERFLOW = 133,
  FPCODE_INEXACT = 134,
};

// Values the catch point is returned to with.
enum : int { FPCATCH_ABORT = 1, FPCATCH_EXCEPTION = 2 };

struct FpCatch {
  sigjmp_buf jump;
};

// false when the handler cannot be installed or removed.
bool InstallFpTrap();
bool RemoveFpTrap();
bool FpTrapInstalled();

// Remembers `point` and the floating-point environment, clears the flags and unmasks the three
// trapped exceptions.
void ArmFpTrap(FpCatch* point);
// Masks everything, clears the flags, restores the environment ArmFpTrap saved and forgets the
// catch point. Harmless when nothing is armed.
void DisarmFpTrap();
bool FpTrapArmed();

// Around host code called from inside a batch: everything masked, flags kept aside.
void HoldFpTrap();
void ResumeFpTrap();

int LastFpCode();
// For tests: the code a handler records for a SIGFPE sub-code.
int FpCodeOfSignal(int siCode);

// Jumps to the armed catch point with `value`; returns only when none is armed.
void JumpToFpCatch(int value);

}  // namespace platform
