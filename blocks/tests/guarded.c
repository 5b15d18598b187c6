/* guarded.c - the test's catch point: sigsetjmp here, siglongjmp from abort_run. */
#define _GNU_SOURCE
#include "guarded.h"

#include <fenv.h>
#include <signal.h>
#include <string.h>

static void test_abort_run(BlmCatchPoint *self, int value)
{
    TestCatch *c = (TestCatch *)self;
    c->aborts++;
    c->last_value = value;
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

int test_call_block(TestCatch *c, BlmBlockFunc fn, PARAMSET *param, double **in, double **out)
{
    int value = sigsetjmp(c->jump, 1);
    if (value != 0)
        return value;
    c->armed = 1;
    fn(param, in, out);
    c->armed = 0;
    return 0;
}

int test_call_math1(TestCatch *c, double (*fn)(double), double x, double *result)
{
    int value = sigsetjmp(c->jump, 1);
    if (value != 0)
        return value;
    c->armed = 1;
    *result = fn(x);
    c->armed = 0;
    return 0;
}

int test_call_retval(TestCatch *c, ParEntryHead rhd, const char *text, int ret_val, double old_val,
                     double *result)
{
    int value = sigsetjmp(c->jump, 1);
    if (value != 0)
        return value;
    c->armed = 1;
    *result = ERRORFUNCRETVAL(rhd, text, ret_val, old_val);
    c->armed = 0;
    return 0;
}

static sigjmp_buf trap_jump;

static void on_fpe(int sig)
{
    (void)sig;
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
        feclearexcept(FE_ALL_EXCEPT);
        feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
        fn(param, in, out);
    }
    fedisableexcept(FE_ALL_EXCEPT);
    feclearexcept(FE_ALL_EXCEPT);
    sigaction(SIGFPE, &previous, NULL);
    return trapped;
}
