/*
 * quellen.c - QUELLEN.DLL, the source blocks: one output, no input.
 *
 *   IMPULS_BLM   P[0] in step 0, 0.0 afterwards
 *   SPRUNG_BLM   P[0] in every step
 *   DREIECK_BLM  triangle wave: P[0] amplitude, P[1] period (s), P[2] base value;
 *                P[3]..P[6] working values (steps per period, per half period, rise per call,
 *                call counter within the period)
 *   IP_ADU_BLM   the library's value cell (1.0)
 */
#include "blm.h"
#include "frame.h"

static const double IMPULS_DEFAULTS[] = { 1.0 };
static const double SPRUNG_DEFAULTS[] = { 1.0 };
static const double DREIECK_DEFAULTS[] = { 1.0, 1.0, 0.0, 0.0, 0.0, 0.0, 0.0 };

#define COUNT(a) ((int)(sizeof(a) / sizeof((a)[0])))

BLM_BLOCK(IMPULS)
{
    (void)inputs;
    const double *P = blm_params(param, IMPULS_DEFAULTS, COUNT(IMPULS_DEFAULTS));
    if (P == NULL)
        return;
    *outputs[0] = blm_lib.Simulationsschritt == 0 ? P[0] : 0.0;
}

BLM_BLOCK(SPRUNG)
{
    (void)inputs;
    const double *P = blm_params(param, SPRUNG_DEFAULTS, COUNT(SPRUNG_DEFAULTS));
    if (P == NULL)
        return;
    *outputs[0] = P[0];
}

BLM_BLOCK(IP_ADU)
{
    (void)param;
    (void)inputs;
    *outputs[0] = blm_lib.valueCell;
}

enum { AMPLITUDE, PERIOD, BASE, STEPS, HALF_STEPS, RISE, COUNTER };

BLM_BLOCK(DREIECK)
{
    (void)inputs;
    double *P = blm_params(param, DREIECK_DEFAULTS, COUNT(DREIECK_DEFAULTS));
    if (P == NULL)
        return;
    if (blm_lib.Simulationsschritt == 0) {
        /* Written so that a period that is not a number counts as wrong too. */
        if (!(P[PERIOD] > 0.0)) {
            ERRORFUNC(param->rhd, BLM_BOX_ICON_STOP, "Periodendauer muss > Null sein !");
            P[PERIOD] = 1.0;
        }
        double dt = blm_sample_time(param);
        P[STEPS] = P[PERIOD] / dt;
        P[HALF_STEPS] = P[STEPS] * 0.5;
        P[RISE] = P[AMPLITUDE] / P[HALF_STEPS];
        P[COUNTER] = 0.0;
    }

    double k = P[COUNTER];
    if (k <= P[HALF_STEPS]) {
        *outputs[0] = P[RISE] * k + P[BASE];
    } else if (k < P[STEPS]) {
        *outputs[0] = (P[STEPS] - k) * P[RISE] + P[BASE];
    } else {
        P[COUNTER] = 0.0;
        *outputs[0] = P[BASE];
    }
    P[COUNTER] = P[COUNTER] + 1.0;
}
