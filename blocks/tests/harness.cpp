/*
 * Runs block-model libraries outside the simulator and records what they do. Library opens a
 * shared object and looks up its exports, Element owns the parameter record and signals a block
 * works on, and SimRun joins them: it hands the library a RecordingHost table and a catch point,
 * then calls a block step by step. The Library must outlive the SimRun, which keeps a reference to
 * it, and must have loaded before one is built, because the constructor calls initSimDll through
 * its pointer.
 */
#include "harness.h"

#include <dlfcn.h>
#include <fenv.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace blocktest {

RecordingHost::RecordingHost()
{
    table_ = BlmHost{};
    table_.size = sizeof(BlmHost);
    // The table carries this object's address, so a copied host would still record into the
    // original.
    table_.context = this;
    table_.message_box = &RecordingHost::messageBox;
    table_.run_dialog = &RecordingHost::runDialog;
}

int RecordingHost::messageBox(void *context, const char *text, const char *caption, uint32_t style)
{
    auto *self = static_cast<RecordingHost *>(context);
    self->boxes.push_back(Box{text, caption, style, fegetexcept() == 0});
    return self->answer;
}

int RecordingHost::runDialog(void *context, BlmDialog *dialog)
{
    auto *self = static_cast<RecordingHost *>(context);
    if (!self->dialogScript)
        return -1;
    self->dialogs++;
    if (fegetexcept() != 0)
        self->dialogTrapsHeld = false;
    return self->dialogScript(dialog);
}

std::string programDir()
{
    const char *dir = std::getenv("TESSEL_PROGRAM_DIR");
    return dir ? dir : ".";
}

Library::Library(const std::string &file)
{
    std::string path = programDir() + "/" + file;
    handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char *message = dlerror();
        error_ = message ? message : path;
        return;
    }
    initSimDll = reinterpret_cast<BlmInitSimDllFunc>(symbol("InitSimDll"));
    initSimStep = reinterpret_cast<BlmInitSimStepFunc>(symbol("InitSimStep"));
}

Library::~Library()
{
    if (handle_ != nullptr)
        dlclose(handle_);
}

void *Library::symbol(const std::string &name) const
{
    return handle_ ? dlsym(handle_, name.c_str()) : nullptr;
}

BlmBlockFunc Library::block(const std::string &name) const
{
    return reinterpret_cast<BlmBlockFunc>(symbol(name + "_BLM"));
}

Element::Element(const std::string &name, std::vector<double> values_, int32_t kid,
                 int32_t abtast, int inputCount, int outputCount)
    : values(std::move(values_)), in(inputCount, 0.0), out(outputCount, 0.0)
{
    set.rhd.kid = kid;
    set.rhd.ktyp = BLM_KTYP_BLOCK;
    set.rhd.pcnt = static_cast<uint16_t>(values.size());
    // The record starts zeroed, so a shorter name ends in NULs; one that fills the field has no
    // terminator.
    std::memcpy(set.rhd.name, name.data(), std::min(name.size(), sizeof set.rhd.name));
    set.par.Abtastvielfaches = abtast;
    set.par.lpParamWert = values.empty() ? nullptr : values.data();
    // These pointers hold only as long as in and out are never resized.
    for (double &v : in)
        inPtr.push_back(&v);
    for (double &v : out)
        outPtr.push_back(&v);
}

SimRun::SimRun(Library &library, double stepWidth) : library_(library), stepWidth_(stepWidth)
{
    test_catch_init(&catchPoint);
    restart();
}

SimRun::~SimRun()
{
    FREEPOINTER();
}

void SimRun::restart()
{
    library_.initSimDll(host.table(), nullptr, stepWidth_, &catchPoint.base, "/tmp/layouts", "TEST");
    INITHELPDLL(host.table(), nullptr, stepWidth_, &catchPoint.base);
}

std::vector<double> SimRun::steps(BlmBlockFunc fn, Element &e, int from, int to,
                               const std::function<void(int, Element &)> &input)
{
    std::vector<double> results;
    for (int step = from; step < to; ++step) {
        library_.initSimStep(step);
        // Every step is announced above, but with a multiple of 4 the block runs only in steps 0,
        // 4, 8 and so on.
        if (step % e.set.par.Abtastvielfaches != 0)
            continue;
        if (input)
            input(step, e);
        aborted = test_call_block(&catchPoint, fn, &e.set, e.inPtr.data(), e.outPtr.data());
        if (aborted != 0)
            break;
        // A block without outputs still adds an entry, so the result's size equals the number of
        // completed calls.
        results.push_back(e.out.empty() ? 0.0 : e.out[0]);
    }
    return results;
}

}  // namespace blocktest
