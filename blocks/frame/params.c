/* params.c - a block's parameter array, never shorter than the block reads it. */
#include "frame.h"
#include "support.h"

#include <stdlib.h>
#include <string.h>

static const char TOO_FEW_TEXT[] =
    "Der Parametersatz enthaelt zu wenige Parameter fuer diesen Block !\n"
    "Es wird mit den Vorgabewerten gerechnet.";

/* A parameter entry written for another form has fewer values than the block reads and keeps.
 * Rather than read past the array, the block works on a replacement array of its own for the
 * whole run: the values the entry has, then the form's defaults. Replacements are found again
 * by the parameter-set record (identifiers repeat across macro instances, records do not), so
 * the fault is reported once per run, when the replacement is made. */
typedef struct Replacement {
    struct Replacement *next;
    const PARAMSET *owner;
    double values[];
} Replacement;

static Replacement *replacements;
static uint32_t replacements_run;

static void drop_replacements(void)
{
    while (replacements != NULL) {
        Replacement *next = replacements->next;
        free(replacements);
        replacements = next;
    }
}

__attribute__((destructor)) static void release_replacements(void)
{
    drop_replacements();
}

double *blm_params(PARAMSET *param, const double *defaults, int count)
{
    if (param->par.lpParamWert != NULL && param->rhd.pcnt >= count)
        return param->par.lpParamWert;

    if (replacements_run != blm_lib.run) {
        drop_replacements();
        replacements_run = blm_lib.run;
    }
    for (Replacement *r = replacements; r != NULL; r = r->next)
        if (r->owner == param)
            return r->values;

    ERRORFUNC(param->rhd, BLM_BOX_ICON_STOP, TOO_FEW_TEXT);
    Replacement *r = malloc(sizeof(Replacement) + sizeof(double) * (size_t)count);
    if (r == NULL) {
        ERRORFUNC(param->rhd, BLM_BOX_ICON_STOP, "ZUWENIGSPEICHER");
        blm_abort_run(blm_lib.lpCatchBuffer, BLM_ABORT_FAULT);
        return NULL;
    }
    int present = param->par.lpParamWert != NULL ? param->rhd.pcnt : 0;
    memcpy(r->values, defaults, sizeof(double) * (size_t)count);
    if (present > 0)
        memcpy(r->values, param->par.lpParamWert, sizeof(double) * (size_t)present);
    r->owner = param;
    r->next = replacements;
    replacements = r;
    return r->values;
}
