/* guarded.h - calls made under a catch point, as the simulator's step loop makes them. */
#ifndef TESSEL_BLOCKS_TEST_GUARDED_H
#define TESSEL_BLOCKS_TEST_GUARDED_H

#include "blm.h"

#include <setjmp.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TestCatch {
    BlmCatchPoint base;
    sigjmp_buf jump;
    int armed;                    /* a guarded call is running: abort_run jumps */
    int aborts;                   /* abort_run calls seen */
    int last_value;               /* value of the last abort_run */
} TestCatch;

void test_catch_init(TestCatch *c);

/* Each returns 0 when the call came back, or the value it ended the run with. The frames
 * between the jump and the catch point are plain C, as in the simulator. */
int test_call_block(TestCatch *c, BlmBlockFunc fn, PARAMSET *param, double **in, double **out);
int test_call_math1(TestCatch *c, double (*fn)(double), double x, double *result);
int test_call_retval(TestCatch *c, ParEntryHead rhd, const char *text, int ret_val, double old_val,
                     double *result);

/* Calls a block with the simulator's floating-point traps armed (invalid operation, division by
 * zero, overflow) and a SIGFPE handler that returns here; returns 1 when the call trapped. */
int test_call_trapped(void (*fn)(PARAMSET *, double **, double **), PARAMSET *param, double **in,
                      double **out);

#ifdef __cplusplus
}
#endif

#endif
