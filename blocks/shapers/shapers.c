/*
 * shapers.c - SHAPERS.DLL, the nonlinear blocks.
 *
 *   ABSG_BLM     |in1|, sign bit cleared
 *   BEGRENZ_BLM  in1 limited to [P[1], P[0]] (P[0] upper, P[1] lower limit)
 */
#include "blm.h"
#include "frame.h"

#include <math.h>

static const double BEGRENZ_DEFAULTS[] = { 1.0, -1.0 };

BLM_BLOCK(ABSG)
{
    (void)param;
    *outputs[0] = fabs(*inputs[0]);
}

enum { UPPER, LOWER };

BLM_BLOCK(BEGRENZ)
{
    double *P = blm_params(param, BEGRENZ_DEFAULTS, 2);
    if (P == NULL)
        return;
    /* Written so that a limit that is not a number counts as wrong too. */
    if (blm_lib.Simulationsschritt == 0 && !(P[LOWER] < P[UPPER])) {
        ERRORFUNC(param->rhd, BLM_BOX_ICON_STOP, "Obergrenze muss > Untergrenze sein !");
        P[UPPER] = 1.0;
        P[LOWER] = -1.0;
    }
    double in = *inputs[0];
    if (in > P[UPPER])
        *outputs[0] = P[UPPER];
    else if (in < P[LOWER])
        *outputs[0] = P[LOWER];
    else
        *outputs[0] = in;
}
