// Changing the values of a parameter set without the form dialog (tessel-cli), through the same
// checks the form dialog makes: a value is at most 15 characters and a decimal number, the
// sampling multiple a whole number from 1 to 99.
//
//   ParChange          one change: a parameter, the sampling multiple or an input's start value
//   ApplyParChanges    all changes or none
//   VisibleParamCount  the parameters of an entry that the form dialog shows
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "params/parfile.h"

struct ParChange {
  enum Kind { Value, Sampling, Start } kind = Value;
  int32_t id = 0;       // the block's identifier
  std::string target;   // Value: the parameter's number from 1 or its name; Start: the input's number from 1
  std::string text;     // as typed (UTF-8)
};

// 1 every change made; 0 after message 310 naming the block and what is wrong, with the table
// as it was.
int ApplyParChanges(ParTable& table, const std::vector<ParChange>& changes);

// Parameters before the first one named "RESERVIERT".
uint16_t VisibleParamCount(const ParSetEntry& entry);
