// The time settings of a simulation and the arithmetic that turns a request into steps.
//
//   SimTime        the settings D (duration), W (step width), H (halt time), each value and text
//   GETSTEPS       validates the settings and returns the steps a request grants now, or -1
//   TestChange     whether a new step-width text would change a running simulation's W
//
// The settings live from program start to exit and are kept in no file; W is fixed from the start
// of a simulation to its end. The end time T (the time up to which steps were granted) is the
// engine's (SimEndTime).
#pragma once

#include <cstdint>
#include <string>

inline constexpr size_t SIMTIME_TEXT_LEN = 16;  // characters of a setting's text

struct SimTimeValue {
  double value = 0.0;
  std::string text = "0";
};

struct SimTimeSettings {
  SimTimeValue D;  // "Simulationsdauer"
  SimTimeValue W;  // "Schrittweite"
  SimTimeValue H;  // "Anhalten nach"
};

// The settings in force.
SimTimeSettings& SimTime();
// Back to 0 / "0" (program start; tests).
void INIT_SIMTIME();

// Run-flag 0: one step; 1: up to the halt time or the end. The number of steps to execute now
// (T grows by them times W), 0 when the request lies beyond the end, or -1 after message 313
// when the settings are invalid: H >= D, D = 0, W = 0, W > D, and also W <= 0, D <= 0, H < 0, a
// value that is not finite, or a step count that does not fit 31 bits with the steps granted
// before.
int32_t GETSTEPS(const SimTimeSettings& settings, int runFlag);

// 1 when a simulation runs and `newText` differs from `oldText`, else 0.
int TestChange(const std::string& oldText, const std::string& newText);
