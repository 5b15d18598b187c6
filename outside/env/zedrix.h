/*
 * zedrix.h - the build environment of a layout's generated source.
 *
 * The generated text names this header first. It maps the text's vocabulary onto the block-model
 * interface of blm.h:
 *   - SimulationFunc: the generated body becomes zx_SimulationBody; the module exports its own
 *     SimulationFunc(int32_t), which prepares the step and calls the body (zxglue.h).
 *   - param_field: with BLMSIM_DLL the parameter-set records of the simulator's table
 *     (PARAMSET *, element N-1 at +N); otherwise an array of record pointers (PARAMSET **,
 *     entry N = element N-1) built from the parameter set the make tool compiled in.
 *   - signal_field: the layout's signal field; Simulationsschritt, Schrittweite, table_block.
 *   - block calls: the text passes one pointer per signal; a block function takes arrays of
 *     pointers. zxbuild.h (written for each build) turns NAME_BLM(...) into a call of a small
 *     adapter that packs the arrays and calls the block function.
 *   - HEADER1 ... HEADER8: the pieces around the body; HOSTSIM_DLL selects the host entries.
 *   - L0SignalCount: the body clears that many signals in step 0. The signal field is prepared
 *     before the first step (zeros, then the start values of the inputs) by whoever owns it, and
 *     clearing it again would wipe those start values, so the count the body sees is 0.
 */
#ifndef ZEDRIX_H
#define ZEDRIX_H

#include <stdint.h>
#include <stddef.h>

#include "blm.h"

#define pascal
#define FAR
#define PASCAL
#define VOID void
typedef void *GLOBALHANDLE;
typedef PARAMSET *LPPARAMSET;
typedef PARTAB *LPPARTAB;
typedef double *LPDOUBLE;

/* The module's own globals: hidden, so the body reaches them directly rather than through the
 * module's global offset table, at every call of the straight-line text. */
#pragma GCC visibility push(hidden)
extern long int Simulationsschritt;
extern double Schrittweite;
extern LPPARTAB table_block;
extern double *zx_signal_field;

#ifdef BLMSIM_DLL
#define STAR_OP
extern PARAMSET *zx_param_base;
#define param_field zx_param_base
#else
#define STAR_OP *
extern PARAMSET **zx_param_ptrs;
#define param_field zx_param_ptrs
#endif
#pragma GCC visibility pop
#define signal_field zx_signal_field

#define L0SignalCount 0

/* ZX_BODY_EVERY: the second compile of a simulator module's text, without the sampling guards;
 * it gives only the body, which the module runs when every sampling multiple is 1. */
#ifdef ZX_BODY_EVERY
#define IGN_ABTAST
#define SimulationFunc zx_SimulationBodyEvery
#else
#define SimulationFunc zx_SimulationBody
#endif

/* One signal field and the start values written into it before the first step. */
struct zx_start {
    int sig;
    double value;
};
struct zx_field {
    double *field;
    int count;
    const struct zx_start *starts;
    int nstarts;
};

#define HEADER1 "zxhead1.h"
#define HEADER2 "zxempty.h"
#define HEADER3 "zxempty.h"
#ifdef HOSTSIM_DLL
#define HEADER4 "zxhost4.h"
#define HEADER5 "zxhost5.h"
#define HEADER6 "zxhost6.h"
#define HEADER7 "zxhost7.h"
#define HEADER8 "zxhost8.h"
#else
#define HEADER4 "zxempty.h"
#define HEADER5 "zxempty.h"
#define HEADER6 "zxempty.h"
#define HEADER7 "zxempty.h"
#ifdef ZX_BODY_EVERY
#define HEADER8 "zxempty.h"
#else
#define HEADER8 "zxglue.h"
#endif
#endif

#ifdef HOSTSIM_DLL
/* The entries behind the host functions (zxglue.h). */
static GLOBALHANDLE zx_host_init(double step);
static int zx_host_execute(long int steps);
static int zx_host_reset(void);
static void zx_host_clean(void);
static int zx_host_signal_count(void);
#endif

/* What the make tool wrote for this build: the adapters of the block functions used, the
 * libraries, and for builds with a parameter set the layout's data (NAME.H). */
#include "zxbuild.h"

#endif
