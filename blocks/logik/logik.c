/*
 * logik.c - LOGIK.DLL, the logic blocks.
 *
 * A logic value is a double: magnitude below 1e-10 is false, anything else true; results are
 * exactly 0.0 or 1.0.
 *
 *   AND_BLM  in1 and in2
 *   OR_BLM   in1 or in2
 *   NOT_BLM  not in1
 */
#include "blm.h"
#include "frame.h"

#include <math.h>

static int is_true(double value)
{
    return !(fabs(value) < 1.0E-10);
}

BLM_BLOCK(AND)
{
    (void)param;
    *outputs[0] = is_true(*inputs[0]) && is_true(*inputs[1]) ? 1.0 : 0.0;
}

BLM_BLOCK(OR)
{
    (void)param;
    *outputs[0] = is_true(*inputs[0]) || is_true(*inputs[1]) ? 1.0 : 0.0;
}

BLM_BLOCK(NOT)
{
    (void)param;
    *outputs[0] = is_true(*inputs[0]) ? 0.0 : 1.0;
}
