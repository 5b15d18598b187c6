/* support.c - helpers shared by the block-model libraries and BLOCKRT.DLL (see support.h). */
#define _GNU_SOURCE
#include "support.h"

#include <ctype.h>
#include <fenv.h>
#include <locale.h>
#include <math.h>
#include <stdarg.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Numbers shown to the user and typed by the user follow the C locale whatever locale the host
 * program runs in; a per-thread locale switch keeps the host's own setting untouched. */
static locale_t c_locale;

static locale_t use_c_locale(void)
{
    if (c_locale == (locale_t)0)
        c_locale = newlocale(LC_ALL_MASK, "C", (locale_t)0);
    if (c_locale == (locale_t)0)
        return (locale_t)0;
    return uselocale(c_locale);
}

static void restore_locale(locale_t previous)
{
    if (previous != (locale_t)0)
        uselocale(previous);
}

__attribute__((destructor)) static void release_c_locale(void)
{
    if (c_locale != (locale_t)0) {
        freelocale(c_locale);
        c_locale = (locale_t)0;
    }
}

char *blm_strfmt(const char *fmt, ...)
{
    locale_t previous = use_c_locale();
    va_list args;
    va_start(args, fmt);
    int length = vsnprintf(NULL, 0, fmt, args);
    va_end(args);
    char *text = NULL;
    if (length >= 0) {
        text = malloc((size_t)length + 1);
        if (text != NULL) {
            va_start(args, fmt);
            vsnprintf(text, (size_t)length + 1, fmt, args);
            va_end(args);
        }
    }
    restore_locale(previous);
    return text;
}

char *blm_strdup(const char *text)
{
    if (text == NULL)
        text = "";
    size_t length = strlen(text);
    char *copy = malloc(length + 1);
    if (copy != NULL)
        memcpy(copy, text, length + 1);
    return copy;
}

/* A member of the host table may be used only when the host's table is large enough to hold it;
 * older hosts pass smaller tables. */
#define HOST_HAS(host, member) \
    ((host) != NULL && (host)->size >= offsetof(BlmHost, member) + sizeof((host)->member) && \
     (host)->member != NULL)

int blm_default_button(uint32_t style)
{
    switch (style & BLM_BOX_BUTTONS_MASK) {
    case BLM_BOX_YESNOCANCEL:
    case BLM_BOX_YESNO:
        return BLM_ID_YES;
    default:
        return BLM_ID_OK;
    }
}

/* Host code (a toolkit's event loop) must never run with floating-point traps armed: hold all
 * exceptions for the duration of the call and give the block back exactly the state it had. */
int blm_host_box(BlmHost *host, const char *text, const char *caption, uint32_t style)
{
    if (!HOST_HAS(host, message_box))
        return blm_default_button(style);
    fenv_t saved;
    feholdexcept(&saved);
    int result = host->message_box(host->context, text ? text : "", caption ? caption : "", style);
    feclearexcept(FE_ALL_EXCEPT);
    fesetenv(&saved);
    return result;
}

int blm_host_dialog(BlmHost *host, BlmDialog *dialog)
{
    if (!HOST_HAS(host, run_dialog))
        return -1;
    fenv_t saved;
    feholdexcept(&saved);
    int result = host->run_dialog(host->context, dialog);
    feclearexcept(FE_ALL_EXCEPT);
    fesetenv(&saved);
    return result;
}

static int skip_digits(const char **p)
{
    int count = 0;
    while (isdigit((unsigned char)**p)) {
        ++*p;
        ++count;
    }
    return count;
}

int blm_parse_decimal(const char *text, double *value)
{
    if (text == NULL)
        return 0;
    /* Check the shape first: strtod alone would also take blanks, hex, "inf" and "nan". */
    const char *p = text;
    if (*p == '+' || *p == '-')
        ++p;
    int digits = skip_digits(&p);
    if (*p == '.') {
        ++p;
        digits += skip_digits(&p);
    }
    if (digits == 0)
        return 0;
    if (*p == 'e' || *p == 'E') {
        ++p;
        if (*p == '+' || *p == '-')
            ++p;
        if (skip_digits(&p) == 0)
            return 0;
    }
    if (*p != '\0')
        return 0;

    locale_t previous = use_c_locale();
    char *end = NULL;
    double number = strtod(text, &end);
    restore_locale(previous);
    if (end == NULL || *end != '\0' || !isfinite(number))
        return 0;
    *value = number;
    return 1;
}

void blm_abort_run(BlmCatchPoint *catch_point, int value)
{
    if (catch_point != NULL && catch_point->abort_run != NULL)
        catch_point->abort_run(catch_point, value);
}
