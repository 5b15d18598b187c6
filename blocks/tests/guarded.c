/* guarded.c - the test's catch point: sigsetjmp here, siglongjmp from abort_run. */
#define _GNU_SOURCE
#include "guarded.h"

#include <fenv.h>
#include <signal.h>
#include <string.h>

static void test_abort_run(BlmCatchPoint *self, int value)
{
    /* base is the first member of TestCatch, so its address is also that of the whole struct;
       moving base would break this cast. */
    TestCatch *c = (TestCatch *)self;
    c->aborts++;
    c->last_value = value;
    /* Unarmed, the call is only counted and control returns to the caller. armed is cleared before
       the jump because GUARDED_CALL returns at once on a nonzero value. A value of 0 arrives there
       as 1, since siglongjmp never makes sigsetjmp return 0, while last_value still shows 0. */
    if (c->armed) {
        c->armed = 0;
        siglongjmp(c->jump, value);
    }
}

void test_catch_init(TestCatch *c)
{
    memset(c, 0, sizeof *c);
    c->base.abort_run = test_abort_run;
}

/* sigsetjmp has to stay in the frame that is jumped back to, so each guarded call spells it
 * out through this macro rather than a shared function. */
#define GUARDED_CALL(c, call)                  \
    do {                                       \
        int value_ = sigsetjmp((c)->jump, 1);  \
        if (value_ != 0)                       \
            return value_;                     \
        (c)->armed = 1;                        \
        call;                                  \
        (c)->armed = 0;                        \
        return 0;                              \
    } while (0)

int test_call_block(TestCatch *c, BlmBlockFunc fn, PARAMSET *param, double **in, double **out)
{
    GUARDED_CALL(c, fn(param, in, out));
}

int test_call_math1(TestCatch *c, double (*fn)(double), double x, double *result)
{
    GUARDED_CALL(c, *result = fn(x));
}

int test_call_retval(TestCatch *c, ParEntryHead rhd, const char *text, int ret_val, double old_val,
                     double *result)
{
    GUARDED_CALL(c, *result = ERRORFUNCRETVAL(rhd, text, ret_val, old_val));
}

static sigjmp_buf trap_jump;

static void on_fpe(int sig)
{
    (void)sig;
    /* SIGFPE is blocked while its handler runs; the jump restores the mask saved by sigsetjmp, so
       a later trap can be delivered again. */
    siglongjmp(trap_jump, 1);
}

int test_call_trapped(void (*fn)(PARAMSET *, double **, double **), PARAMSET *param, double **in,
                      double **out)
{
    struct sigaction action, previous;
    memset(&action, 0, sizeof action);
    action.sa_handler = on_fpe;
    sigemptyset(&action.sa_mask);
    sigaction(SIGFPE, &action, &previous);
    int trapped = sigsetjmp(trap_jump, 1);
    if (trapped == 0) {
        /* Flags left by earlier arithmetic are cleared first, since arming a trap whose flag is
           already raised can fire it without any fault in the block. */
        feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
        fn(param, in, out);
    }
    /* Reached after a normal return and after a trap alike, so both paths put the previous handler
       back. */
    fedisableexcept(FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
    sigaction(SIGFPE, &previous, NULL);
    return trapped;
}
