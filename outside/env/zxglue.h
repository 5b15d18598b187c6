/*
 * zxglue.h - the entries of a built module or program around the generated body.
 *
 * Every module exports InitSimDll and SimulationFunc as the simulator expects them (blm.h):
 *   InitSimDll   stores the run's values, points param_field and signal_field at the run's data
 *                and hands the same values to every block-model library the module uses;
 *   SimulationFunc(step)  the step number to every library (InitSimStep), then the body.
 * A program (ZX_PROGRAM) has main() instead: NAME.EXE DURATION STEP.
 */
#undef SimulationFunc

long int Simulationsschritt;
double Schrittweite;
LPPARTAB table_block;
double *zx_signal_field;

#ifdef BLMSIM_DLL
PARAMSET *zx_param_base;
#ifdef ZX_HAVE_EVERY
/* The same body without the sampling guards (compiled with ZX_BODY_EVERY), and whether this run
 * may use it: every block of the layout has the sampling multiple 1. */
int zx_SimulationBodyEvery(long int sim);
static int zx_every;
#endif
#else
PARAMSET **zx_param_ptrs = zx_pp;
#endif

/* ---- the block-model libraries --------------------------------------------------------------- */

#ifdef BLMSIM_DLL
#include <dlfcn.h>
#include <stdlib.h>
#include <string.h>

/* The libraries the block functions come from are linked to the module; their set-up entries
 * carry the same names as the module's own, so they are looked up in each library itself. */
static void *zx_lib_handle[ZX_LIBRARY_COUNT];
static BlmInitSimStepFunc zx_lib_step[ZX_LIBRARY_COUNT];

static void zx_libs_init(BlmHost *host, PARTAB *tb, double step, BlmCatchPoint *cp, const char *dir,
                         const char *name)
{
    int i;
    for (i = 0; i < ZX_LIBRARY_COUNT; i++) {
        if (!zx_lib_handle[i]) {
            size_t n = strlen(zx_program_dir) + strlen(zx_library_files[i]) + 1;
            char *path = (char *)malloc(n);
            if (!path)
                continue;
            strcpy(path, zx_program_dir);
            strcat(path, zx_library_files[i]);
            zx_lib_handle[i] = dlopen(path, RTLD_NOW | RTLD_LOCAL);
            free(path);
        }
        if (zx_lib_handle[i]) {
            BlmInitSimDllFunc init = (BlmInitSimDllFunc)dlsym(zx_lib_handle[i], "InitSimDll");
            zx_lib_step[i] = (BlmInitSimStepFunc)dlsym(zx_lib_handle[i], "InitSimStep");
            if (init)
                init(host, tb, step, cp, dir, name);
        }
    }
}

static void zx_libs_step(int32_t step)
{
    int i;
    for (i = 0; i < ZX_LIBRARY_COUNT; i++)
        if (zx_lib_step[i])
            zx_lib_step[i](step);
}

__attribute__((destructor)) static void zx_libs_release(void)
{
    int i;
    for (i = 0; i < ZX_LIBRARY_COUNT; i++)
        if (zx_lib_handle[i])
            dlclose(zx_lib_handle[i]);
}

#else

/* The block code is linked in: each library's set-up entries were renamed for this module. */
#define ZX_DECLARE(L)                                                                          \
    BlmCatchPoint *zx_##L##_InitSimDll(BlmHost *, PARTAB *, double, BlmCatchPoint *,           \
                                       const char *, const char *);                            \
    void zx_##L##_InitSimStep(int32_t);
ZX_LINKED(ZX_DECLARE)

static void zx_libs_init(BlmHost *host, PARTAB *tb, double step, BlmCatchPoint *cp, const char *dir,
                         const char *name)
{
#define ZX_INIT(L) zx_##L##_InitSimDll(host, tb, step, cp, dir, name);
    ZX_LINKED(ZX_INIT)
}

static void zx_libs_step(int32_t step)
{
#define ZX_STEP(L) zx_##L##_InitSimStep(step);
    ZX_LINKED(ZX_STEP)
}

/* Zeros, then the start values, in every signal field the module owns. */
static void zx_prepare_fields(int with_layout_field)
{
    int f, i;
    for (f = with_layout_field ? 0 : 1; f < (int)(sizeof zx_fields / sizeof zx_fields[0]); f++) {
        for (i = 0; i < zx_fields[f].count; i++)
            zx_fields[f].field[i] = 0.0;
        for (i = 0; i < zx_fields[f].nstarts; i++)
            zx_fields[f].field[zx_fields[f].starts[i].sig] = zx_fields[f].starts[i].value;
    }
}
#endif

/* ---- the exported entries ---------------------------------------------------------------------- */

BLM_EXPORT BlmCatchPoint *InitSimDll(BlmHost *hWndD, PARTAB *tb, double step, BlmCatchPoint *lpCatchBuffer,
                                     const char *directory, const char *layoutName)
{
    Schrittweite = step;
    table_block = tb;
    Simulationsschritt = 0;
#ifdef BLMSIM_DLL
    zx_param_base = NULL;
    zx_signal_field = NULL;
#ifdef ZX_HAVE_EVERY
    zx_every = 0;
#endif
    if (tb && tb[0].lpParamSetTab && tb[0].lpSignalTab) {
        unsigned h, k;
        /* A sampling multiple below 1 would reach the divisibility test of the body. */
        for (h = 0; h <= tb[0].tcbl.All; h++)
            for (k = 0; k < tb[h].tcbl.kcnt; k++)
                if (tb[h].lpParamSetTab && tb[h].lpParamSetTab[k].par.Abtastvielfaches < 1)
                    tb[h].lpParamSetTab[k].par.Abtastvielfaches = 1;
#ifdef ZX_HAVE_EVERY
        zx_every = 1;
        for (k = 0; k < tb[0].tcbl.kcnt; k++)
            if (tb[0].lpParamSetTab[k].rhd.ktyp == 1 && tb[0].lpParamSetTab[k].par.Abtastvielfaches != 1)
                zx_every = 0;
#endif
        zx_param_base = tb[0].lpParamSetTab - 1;
        zx_signal_field = tb[0].lpSignalTab;
    }
#else
    {
        /* The simulator's table, when it brings one, holds the layout's signal field prepared
         * from the same signal table; otherwise the module's own field is prepared. */
        int engine_field = tb && tb[0].lpSignalTab;
        zx_prepare_fields(!engine_field);
        zx_signal_field = engine_field ? tb[0].lpSignalTab : zx_fields[0].field;
    }
#endif
    zx_libs_init(hWndD, tb, step, lpCatchBuffer, directory ? directory : "", layoutName ? layoutName : "");
    return lpCatchBuffer;
}

BLM_EXPORT void SimulationFunc(int32_t step)
{
    if (!zx_signal_field)
        return;
    Simulationsschritt = step;
    zx_libs_step(step);
#ifdef ZX_HAVE_EVERY
    if (zx_every) {
        zx_SimulationBodyEvery(step);
        return;
    }
#endif
    zx_SimulationBody(step);
}

/* ---- the host entries (HOSTSIM_DLL) ---------------------------------------------------------------- */

#if defined(HOSTSIM_DLL) || defined(ZX_PROGRAM)
#include <setjmp.h>

struct zx_catch {
    BlmCatchPoint base;
    jmp_buf jump;
};
static void zx_abort_run(BlmCatchPoint *cp, int value)
{
    longjmp(((struct zx_catch *)cp)->jump, value);
}
static struct zx_catch zx_catch_point = { { zx_abort_run } };
#endif

#ifdef HOSTSIM_DLL
static long int zx_host_next_step;
static int zx_host_ready;
static double zx_host_step_width;

static int zx_host_signal_count(void)
{
    return ZX_SIGNALS;
}

static GLOBALHANDLE zx_host_init(double step)
{
    if (!(step > 0.0))
        return NULL;
    zx_host_step_width = step;
    INITHELPDLL(NULL, NULL, step, &zx_catch_point.base);
    InitSimDll(NULL, NULL, step, &zx_catch_point.base, "", ZX_LAYOUT_NAME);
    zx_host_next_step = 0;
    zx_host_ready = 1;
    return zx_signal_field;
}

static int zx_host_execute(long int steps)
{
    long int i;
    if (!zx_host_ready)
        return 1;
    if (setjmp(zx_catch_point.jump)) {
        zx_host_ready = 0;
        return 1;
    }
    for (i = 0; i < steps; i++)
        SimulationFunc((int32_t)zx_host_next_step++);
    return 0;
}

static int zx_host_reset(void)
{
    if (!zx_host_ready)
        return 1;
    return zx_host_init(zx_host_step_width) ? 0 : 1;
}

static void zx_host_clean(void)
{
    FREEPOINTER();
    zx_host_ready = 0;
}
#endif

/* ---- the stand-alone program (ZX_PROGRAM) -------------------------------------------------------- */

#ifdef ZX_PROGRAM
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

static int zx_number(const char *text, double *value)
{
    char *end;
    *value = strtod(text, &end);
    return end != text && *end == '\0' && isfinite(*value) && *value > 0.0;
}

int main(int argc, char **argv)
{
    double duration, step, t = 0.0;
    long int n, i;
    int k;
    if (argc != 3 || !zx_number(argv[1], &duration) || !zx_number(argv[2], &step) || step > duration) {
        fprintf(stderr, "usage: %s DURATION STEP  (seconds, 0 < STEP <= DURATION)\n", argv[0]);
        return 2;
    }
    /* The steps at the times 0, STEP, 2 STEP, ... below DURATION. */
    n = (long int)ceil(duration / step - 1e-9);
    INITHELPDLL(NULL, NULL, step, &zx_catch_point.base);
    InitSimDll(NULL, NULL, step, &zx_catch_point.base, "", ZX_LAYOUT_NAME);
    printf("t");
    for (k = 0; k < (int)(sizeof zx_outs / sizeof zx_outs[0]); k++)
        if (zx_outs[k].label)
            printf(",%s", zx_outs[k].label);
    printf("\n");
    if (setjmp(zx_catch_point.jump)) {
        fprintf(stderr, "Simulation beendet\n");
        FREEPOINTER();
        return 1;
    }
    for (i = 0; i < n; i++) {
        SimulationFunc((int32_t)i);
        printf("%.17g", t);
        for (k = 0; k < (int)(sizeof zx_outs / sizeof zx_outs[0]); k++)
            if (zx_outs[k].label)
                printf(",%.17g", zx_signal_field[zx_outs[k].sig]);
        printf("\n");
        t += step;
    }
    FREEPOINTER();
    return 0;
}
#endif
