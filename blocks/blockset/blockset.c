/*
 * blockset.c - BLOCKSET.DLL, the standard blocks (fixed-step formulas; see README.md beside this
 * file for the parameter layout). T is the time between two calls of a block:
 * Abtastvielfaches * Schrittweite. Working values are hidden parameters, set up in step 0.
 *
 *   P_BLM       out = K * in
 *   I_BLM       out = y; y += K * T * in          (y = y0 in step 0)
 *   D_BLM       out = K * (in - previous in) / T  (previous in = in in step 0)
 *   PT1_BLM     y = a * y + (1 - a) * K * in, a = exp(-T / T1); out = y   (y = 0 in step 0)
 *   ADD_BLM, SUB_BLM, MULT_BLM, DIVID_BLM   in1 + in2, in1 - in2, in1 * in2, in1 / in2
 *   SIN_BLM     sin(in)
 *   WURZEL_BLM  checked square root
 *   IP_DAU_BLM  sink: its input is what recording and node display read
 */
#include "blm.h"
#include "frame.h"

#include <math.h>

static const double P_DEFAULTS[] = { 1.0 };
static const double I_DEFAULTS[] = { 1.0, 0.0, 0.0 };
static const double D_DEFAULTS[] = { 1.0, 0.0 };
static const double PT1_DEFAULTS[] = { 1.0, 1.0, 0.0, 0.0 };

#define COUNT(a) ((int)(sizeof(a) / sizeof((a)[0])))

BLM_BLOCK(P)
{
    const double *P = blm_params(param, P_DEFAULTS, COUNT(P_DEFAULTS));
    if (P == NULL)
        return;
    *outputs[0] = P[0] * *inputs[0];
}

enum { I_K, I_Y0, I_Y };

BLM_BLOCK(I)
{
    double *P = blm_params(param, I_DEFAULTS, COUNT(I_DEFAULTS));
    if (P == NULL)
        return;
    if (blm_lib.Simulationsschritt == 0)
        P[I_Y] = P[I_Y0];
    double in = *inputs[0];
    *outputs[0] = P[I_Y];
    P[I_Y] = P[I_Y] + P[I_K] * blm_sample_time(param) * in;
}

enum { D_K, D_PREVIOUS };

BLM_BLOCK(D)
{
    double *P = blm_params(param, D_DEFAULTS, COUNT(D_DEFAULTS));
    if (P == NULL)
        return;
    double in = *inputs[0];
    if (blm_lib.Simulationsschritt == 0)
        P[D_PREVIOUS] = in;
    *outputs[0] = P[D_K] * (in - P[D_PREVIOUS]) / blm_sample_time(param);
    P[D_PREVIOUS] = in;
}

enum { PT1_K, PT1_T1, PT1_A, PT1_Y };

BLM_BLOCK(PT1)
{
    double *P = blm_params(param, PT1_DEFAULTS, COUNT(PT1_DEFAULTS));
    if (P == NULL)
        return;
    if (blm_lib.Simulationsschritt == 0) {
        double T = blm_sample_time(param);
        /* Written so that a time constant that is not a number counts as wrong too. */
        if (!(P[PT1_T1] > 0.0)) {
            ERRORFUNC(param->rhd, BLM_BOX_ICON_STOP, "Zeitkonstante muss > Null sein !");
            P[PT1_T1] = T;
        }
        P[PT1_A] = exp(-T / P[PT1_T1]);
        P[PT1_Y] = 0.0;
    }
    double a = P[PT1_A];
    P[PT1_Y] = a * P[PT1_Y] + (1.0 - a) * P[PT1_K] * *inputs[0];
    *outputs[0] = P[PT1_Y];
}

BLM_BLOCK(ADD)
{
    (void)param;
    *outputs[0] = *inputs[0] + *inputs[1];
}

BLM_BLOCK(SUB)
{
    (void)param;
    *outputs[0] = *inputs[0] - *inputs[1];
}

BLM_BLOCK(MULT)
{
    (void)param;
    *outputs[0] = *inputs[0] * *inputs[1];
}

/* A zero divisor is left to the simulator's floating-point trap. */
BLM_BLOCK(DIVID)
{
    (void)param;
    *outputs[0] = *inputs[0] / *inputs[1];
}

BLM_BLOCK(SIN)
{
    (void)param;
    *outputs[0] = sin(*inputs[0]);
}

BLM_BLOCK(WURZEL)
{
    (void)param;
    *outputs[0] = blm_sqrt(*inputs[0]);
}

BLM_BLOCK(IP_DAU)
{
    /* The input signal already lies in the signal field, where it is read; nothing to compute. */
    (void)param;
    (void)inputs;
    (void)outputs;
}
