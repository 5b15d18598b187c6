/*
 * frame.h - the frame every block-model library is built with.
 *
 * Each library gets its own copy of the frame (an object library compiled into it, hidden), so
 * each has its own state. The frame provides
 *
 *   InitSimDll, InitSimStep  the two exported set-up entries (blm.h)
 *   blm_lib                  the library state the entries fill and the blocks read
 *   blm_sqrt, blm_log, blm_log10
 *                            checked math: a negative argument is computed with its absolute
 *                            value after an information box; other faults end the run
 *   blm_checked1, blm_checked2
 *                            any math function of one or two arguments, checked through the
 *                            floating-point flags it raises
 *   blm_math_fault           the library's math fault handler behind all of them
 *   blm_sample_time          time between two calls of a block
 *   blm_params               a block's parameter array, never shorter than the block needs
 *                            (params.c; only in libraries linked against BLOCKRT.DLL)
 */
#ifndef TESSEL_BLM_FRAME_H
#define TESSEL_BLM_FRAME_H

#include "blm.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct BlmLibState {
    BlmHost *hWndD;               /* owner of message boxes: the host services */
    PARTAB *table_block;          /* kept, not interpreted */
    double Schrittweite;          /* seconds per step */
    BlmCatchPoint *lpCatchBuffer; /* the simulator's catch point */
    char *directory;              /* the layout's directory (own copy) */
    char *layoutName;             /* the layout's name (own copy) */
    int32_t Simulationsschritt;   /* number of the step being computed */
    double valueCell;             /* 1.0 from load on; the value of IP_ADU */
    uint32_t run;                 /* counts InitSimDll calls: what a block keeps per run */
} BlmLibState;

extern BlmLibState blm_lib;

/* Kinds of math faults, as the fault handler receives them. */
enum {
    BLM_MATH_DOMAIN = 1,          /* argument outside the function's domain */
    BLM_MATH_SING = 2,            /* pole: the result is infinite */
    BLM_MATH_OVERFLOW = 3         /* the result is too large */
};

/* Handles a math fault of function `name` with its arguments; *result is the place for the
 * result. Returns when the fault is corrected (a domain fault of "sqrt", "log" or "log10": the
 * function of the absolute value, after an information box). Otherwise shows "Korrektur nicht
 * moeglich, Simulation wird beendet" and ends the run through the catch point with 1; should
 * that return, *result is NaN and the function returns. */
void blm_math_fault(int kind, const char *name, double arg1, double arg2, double *result);

double blm_sqrt(double x);
double blm_log(double x);
double blm_log10(double x);
double blm_checked1(const char *name, double (*fn)(double), double x);
double blm_checked2(const char *name, double (*fn)(double, double), double x, double y);

/* Abtastvielfaches * Schrittweite; a sampling multiple below 1 counts as 1. */
double blm_sample_time(const PARAMSET *param);

/* The block's parameter array with at least `count` values. When the entry holds fewer, the
 * fault is reported once per run (ERRORFUNC) and the block works on a replacement array of the
 * library holding the values present followed by `defaults` for the missing ones. When memory
 * for it is short the run ends through the catch point after the memory message; should that
 * return, NULL is returned. */
double *blm_params(PARAMSET *param, const double *defaults, int count);

#ifdef __cplusplus
}
#endif

#endif
