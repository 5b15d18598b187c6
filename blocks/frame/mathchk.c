/*
 * mathchk.c - checked math and the math fault handler of a block-model library.
 *
 * The domain is tested before the math library is called: with the simulator's floating-point
 * traps armed, a faulting call would otherwise never come back to us. Only what the simulator
 * traps counts as a fault (invalid operation, division by zero, overflow); underflow and
 * inexact results do not.
 */
#include "frame.h"
#include "support.h"

#include <fenv.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

static const char NEGATIVE_LOG_TEXT[] =
    "Negativer Wert als Argument der Logarithmusfunktion.\nBerechnung erfolgt mit dem Betrag des Wertes";
static const char NEGATIVE_LOG_CAPTION[] = "Fehler bei der Berechnung des Logarithmus";
static const char NEGATIVE_SQRT_TEXT[] =
    "Negativer Wert als Argument der Wurzelfunktion.\nBerechnung erfolgt mit dem Betrag des Wertes";
static const char NEGATIVE_SQRT_CAPTION[] = "Fehler bei der Berechnung der Wurzel";
static const char FATAL_TEXT[] = "Korrektur nicht moeglich, Simulation wird beendet";

void blm_math_fault(int kind, const char *name, double arg1, double arg2, double *result)
{
    (void)arg2;
    if (name == NULL)
        name = "";
    if (kind == BLM_MATH_DOMAIN) {
        double (*corrected)(double) = NULL;
        const char *text = NULL, *caption = NULL;
        if (strcmp(name, "sqrt") == 0) {
            corrected = sqrt;
            text = NEGATIVE_SQRT_TEXT;
            caption = NEGATIVE_SQRT_CAPTION;
        } else if (strcmp(name, "log") == 0 || strcmp(name, "log10") == 0) {
            corrected = name[3] == '\0' ? log : log10;
            text = NEGATIVE_LOG_TEXT;
            caption = NEGATIVE_LOG_CAPTION;
        }
        if (corrected != NULL) {
            *result = corrected(fabs(arg1));
            blm_host_box(blm_lib.hWndD, text, caption, BLM_BOX_ICON_INFORMATION);
            return;
        }
    }

    char *caption = blm_strfmt("Fehler bei der Berechnug der %sFunktion", name);
    blm_host_box(blm_lib.hWndD, FATAL_TEXT, caption ? caption : "", BLM_BOX_ICON_INFORMATION);
    free(caption);
    blm_abort_run(blm_lib.lpCatchBuffer, BLM_ABORT_FAULT);
    *result = NAN;
}

/* A negative argument is a correctable domain fault; zero (of either sign) is a pole. */
static double checked_log(const char *name, double (*fn)(double), double x)
{
    double result;
    if (x < 0.0)
        blm_math_fault(BLM_MATH_DOMAIN, name, x, 0.0, &result);
    else if (x == 0.0)
        blm_math_fault(BLM_MATH_SING, name, x, 0.0, &result);
    else
        result = fn(x);
    return result;
}

double blm_log(double x)
{
    return checked_log("log", log, x);
}

double blm_log10(double x)
{
    return checked_log("log10", log10, x);
}

double blm_sqrt(double x)
{
    double result;
    if (x < 0.0)
        blm_math_fault(BLM_MATH_DOMAIN, "sqrt", x, 0.0, &result);
    else
        result = sqrt(x);
    return result;
}

/* Ends the hold begun with feholdexcept and tells which trapped kind was raised meanwhile. */
static int held_fault_kind(fenv_t *saved)
{
    int raised = fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    feclearexcept(FE_ALL_EXCEPT);
    fesetenv(saved);
    if (raised & FE_INVALID)
        return BLM_MATH_DOMAIN;
    if (raised & FE_DIVBYZERO)
        return BLM_MATH_SING;
    if (raised & FE_OVERFLOW)
        return BLM_MATH_OVERFLOW;
    return 0;
}

double blm_checked1(const char *name, double (*fn)(double), double x)
{
    fenv_t saved;
    feholdexcept(&saved);
    double result = fn(x);
    int kind = held_fault_kind(&saved);
    if (kind != 0)
        blm_math_fault(kind, name, x, 0.0, &result);
    return result;
}

double blm_checked2(const char *name, double (*fn)(double, double), double x, double y)
{
    fenv_t saved;
    feholdexcept(&saved);
    double result = fn(x, y);
    int kind = held_fault_kind(&saved);
    if (kind != 0)
        blm_math_fault(kind, name, x, y, &result);
    return result;
}
