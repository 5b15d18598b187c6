/*
 * support.h - small helpers compiled into every block-model library and into BLOCKRT.DLL.
 *
 * All of it is hidden inside each module: no two modules share these functions or their state.
 *
 *   blm_strfmt          printf into a freshly allocated text (numbers in the C locale)
 *   blm_strdup          copy of a text (NULL copies as "")
 *   blm_host_box        message box through the host services, traps held
 *   blm_host_dialog     fault dialog through the host services, traps held
 *   blm_default_button  the answer of a box nobody can show
 *   blm_parse_decimal   a whole text as a finite decimal number, C locale
 *   blm_abort_run       return to the simulator's catch point
 */
#ifndef TESSEL_BLM_SUPPORT_H
#define TESSEL_BLM_SUPPORT_H

#include "blm.h"

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Returns a malloc'd text, or NULL when memory is short. Never cuts the result. */
char *blm_strfmt(const char *fmt, ...) __attribute__((format(printf, 1, 2)));

/* Returns a malloc'd copy, or NULL when memory is short. */
char *blm_strdup(const char *text);

/* Shows a box (NULL texts show as ""); without a host or its service the default button. */
int blm_host_box(BlmHost *host, const char *text, const char *caption, uint32_t style);

/* Runs a fault dialog; -1 without a host or its service. */
int blm_host_dialog(BlmHost *host, BlmDialog *dialog);

int blm_default_button(uint32_t style);

/* 1 and *value set when the whole text is a finite decimal number (digits, one point, an
 * optional sign and exponent; no blanks, no comma, no hex, no inf/nan); else 0. */
int blm_parse_decimal(const char *text, double *value);

/* Calls the catch point's abort_run; returns only when there is none or it does not jump. */
void blm_abort_run(BlmCatchPoint *catch_point, int value);

#ifdef __cplusplus
}
#endif

#endif
