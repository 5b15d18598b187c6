// Recording the chosen outputs into the measured-value file (Valfile).
//
//   InitSaveNode      one set per entry of the save list, in its order; begins the file
//                     output file name + ".DAT" in the open directory
//   SaveRecordedValues  one (time, value) pair per entry, in save-list order
//   EndSaveNode       ends the file and releases the set records; a file begun for a run that
//                     never started (no value in it) is removed
//   RecordingActive   whether a file is begun
#pragma once

#include <cstdint>
#include <string>

struct BlmHost;

// 1 begun, 0 not (declined, refused, failed, or 317 for the set records).
int InitSaveNode(uint16_t n, const std::string& layout, BlmHost* owner);
// 1 written, 0 after the writer's message. `field` is the layout's signal field of `size` signals.
int SaveRecordedValues(double time, const double* field, uint16_t size);
// removeEmpty: the run never started, so a file without values goes.
void EndSaveNode(bool removeEmpty);
bool RecordingActive();
// The path of the file being written (empty when none).
std::string RecordingPath();
