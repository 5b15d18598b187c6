/* PROJEKT1.DLL of the engine tests: blocks that show what the engine does with them.
 *
 *   STEP_BLM    out = the step number the library was told (InitSimStep)
 *   COUNT_BLM   out = out + 1: how often it was called
 *   ABORT_BLM   ends the run through the catch point (value 1) in step P[0]; out = step otherwise
 *   IDIV_BLM    out = 1 / (int)in1: an integer division, by zero when in1 is 0
 *   FDIV_BLM    out = in1 / in2
 */
#include "blm.h"

static BlmCatchPoint *catch_point;
static int32_t step;

BLM_EXPORT BlmCatchPoint *InitSimDll(BlmHost *host, PARTAB *table, double width, BlmCatchPoint *cp,
                                     const char *dir, const char *name)
{
    (void)host;
    (void)table;
    (void)width;
    (void)dir;
    (void)name;
    catch_point = cp;
    return cp;
}

BLM_EXPORT void InitSimStep(int32_t s)
{
    step = s;
}

BLM_BLOCK(STEP)
{
    (void)param;
    (void)inputs;
    *outputs[0] = (double)step;
}

BLM_BLOCK(COUNT)
{
    (void)param;
    (void)inputs;
    *outputs[0] = *outputs[0] + 1.0;
}

BLM_BLOCK(ABORT)
{
    (void)inputs;
    if (param->rhd.pcnt > 0 && (double)step == param->par.lpParamWert[0] && catch_point)
        catch_point->abort_run(catch_point, 1);
    *outputs[0] = (double)step;
}

BLM_BLOCK(IDIV)
{
    (void)param;
    volatile int divisor = (int)*inputs[0];
    *outputs[0] = (double)(1000 / divisor);
}

BLM_BLOCK(FDIV)
{
    (void)param;
    *outputs[0] = *inputs[0] / *inputs[1];
}
