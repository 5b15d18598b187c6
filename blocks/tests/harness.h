/* harness.h - what the block tests share: a recording host, a catch point, a library loaded from
 * the program directory as the simulator loads it, and one block element with its signals. */
#ifndef TESSEL_BLOCKS_TEST_HARNESS_H
#define TESSEL_BLOCKS_TEST_HARNESS_H

#include "blm.h"
#include "guarded.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace blocktest {

struct Box {
    std::string text;
    std::string caption;
    uint32_t style;
    bool trapsHeld;               // no floating-point trap was armed while the box showed
};

// Host services that record every box and hand dialogs to a script.
class RecordingHost {
public:
    RecordingHost();
    BlmHost *table() { return &table_; }

    std::vector<Box> boxes;
    int answer = BLM_ID_OK;
    // Plays the part of the user; without a script the host cannot show dialogs.
    std::function<int(BlmDialog *)> dialogScript;
    int dialogs = 0;
    bool dialogTrapsHeld = true;

private:
    static int messageBox(void *context, const char *text, const char *caption, uint32_t style);
    static int runDialog(void *context, BlmDialog *dialog);
    BlmHost table_;
};

std::string programDir();

// A block-model library opened from the program directory with dlopen, as the simulator does.
class Library {
public:
    explicit Library(const std::string &file);
    ~Library();
    Library(const Library &) = delete;
    Library &operator=(const Library &) = delete;

    bool loaded() const { return handle_ != nullptr; }
    const std::string &error() const { return error_; }
    void *symbol(const std::string &name) const;
    BlmBlockFunc block(const std::string &name) const;   // name without "_BLM"

    BlmInitSimDllFunc initSimDll = nullptr;
    BlmInitSimStepFunc initSimStep = nullptr;

private:
    void *handle_ = nullptr;
    std::string error_;
};

// One block with its parameter-set record and its signals.
struct Element {
    Element(const std::string &name, std::vector<double> values, int32_t kid = 1,
            int32_t abtast = 1, int inputCount = 0, int outputCount = 1);
    Element(const Element &) = delete;
    Element &operator=(const Element &) = delete;

    PARAMSET set{};
    std::vector<double> values;
    std::vector<double> in;
    std::vector<double> out;
    std::vector<double *> inPtr;
    std::vector<double *> outPtr;
};

// A run of one library: the simulator's start (InitSimDll, INITHELPDLL) and its steps.
class SimRun {
public:
    SimRun(Library &library, double stepWidth);
    ~SimRun();

    // Starts a further run on the same library (what a new simulation does).
    void restart();
    // Calls the block in the steps from..to-1 when the step is a multiple of its sampling
    // multiple, as the step loop does; `input` sets the inputs before each call. Returns the
    // first output after every call. A call that ends the run stops the steps.
    std::vector<double> steps(BlmBlockFunc fn, Element &e, int from, int to,
                              const std::function<void(int step, Element &)> &input = {});
    // The abort value of the last call that ended the run, else 0.
    int aborted = 0;

    RecordingHost host;
    TestCatch catchPoint{};

private:
    Library &library_;
    double stepWidth_;
};

}  // namespace blocktest

#endif
