/*
 * blockrt.c - BLOCKRT.DLL, the helper run time of block functions.
 *
 *   INITHELPDLL      start of a run: owner, tables, step width, catch point; old cells released
 *   ERRORFUNC        a block's fault in a message box naming the block
 *   ERRORFUNCRETVAL  fault dialog, optionally asking for a replacement value
 *   ERRORPROCDLG     the procedure of the fault dialog (value field rule, buttons)
 *   GETDOUBLEMEM     cells a block allocates once and finds again by its identifier
 *   GETPOINTERTOMEM  the first cells registered under an identifier
 *   FREEPOINTER      end of a run: every cell released
 */
#include "blm.h"
#include "support.h"

#include <stdlib.h>
#include <string.h>

/* One cell table entry: the cells a block registered under its identifier. */
typedef struct Notiz {
    int32_t ID;
    double *lpSpeicher;
} Notiz;

typedef struct TotZeitTab {
    uint16_t Alle;                /* entries in use */
    Notiz *lpNotiz;               /* NULL while the table is empty */
} TotZeitTab;

/* The dialog being shown; every text is allocated for it and released when it closes. */
typedef struct FaultDialog {
    BlmDialog view;
    char *DlgCaption;
    char *lines[3];
    char *SaveStr;                /* last accepted text of the value field */
    char *valueText;
    int bValueRet;                /* the dialog asks for a value */
    double dProposed;             /* value of the field's text when the dialog opened */
    double dValRet;               /* value accepted with OK */
} FaultDialog;

static struct {
    BlmHost *hWndDlg;
    PARTAB *table_block;
    double Schrittweite;
    BlmCatchPoint *lpCatchBuffer;
    TotZeitTab TotZeit;
    FaultDialog *dialog;          /* NULL while no fault dialog is open */
} rt;

static const char ADVICE[] =
    "\n\nBitte Simulation 'Beenden' und neu parametrieren !\n\n"
    "HINWEIS: Eine mit 'bis Ende' gestartete Simulation kann mit\n"
    "'Ctrl+Alt+Pause' angehalten und dann beendet werden !";

/* The field takes exactly what is read from it, so what the user sees is what is checked. */
enum { FIELD_LIMIT = 15 };
static const char FIRST_FIELD_TEXT[] = "1";

/* The name field fills all nine bytes for a nine-character name; never read beyond it. */
static char *model_caption(const ParEntryHead *rhd)
{
    size_t length = strnlen(rhd->name, sizeof rhd->name);
    return blm_strfmt("Modell: %.*s mit der ID: %li", (int)length, rhd->name, (long)rhd->kid);
}

void INITHELPDLL(BlmHost *hWndD, PARTAB *Par_Block, double Abtast, BlmCatchPoint *lpcatchbufferExt)
{
    /* Cells of a run that ended without FREEPOINTER must not outlive it. */
    FREEPOINTER();
    rt.hWndDlg = hWndD;
    rt.table_block = Par_Block;
    rt.Schrittweite = Abtast;
    rt.lpCatchBuffer = lpcatchbufferExt;
}

int ERRORFUNC(ParEntryHead rhd, uint32_t bFlags, const char *lpStr)
{
    char *caption = model_caption(&rhd);
    char *text = blm_strfmt("%s%s", lpStr ? lpStr : "", ADVICE);
    /* Short of memory the fault itself still has to be seen. */
    int result = blm_host_box(rt.hWndDlg, text ? text : lpStr, caption ? caption : "", bFlags);
    free(text);
    free(caption);
    return result;
}

/* ------------------------------------------------------------------------------------------ */

static void close_dialog(FaultDialog *d)
{
    free(d->DlgCaption);
    for (int i = 0; i < 3; ++i)
        free(d->lines[i]);
    free(d->SaveStr);
    free(d->valueText);
    free(d);
}

/* Splits the text at line breaks into the three lines of the dialog; a fourth line and what
 * follows it is not shown. Returns 0 when memory is short. */
static int split_lines(FaultDialog *d, const char *text)
{
    const char *p = text ? text : "";
    for (int i = 0; i < 3; ++i) {
        const char *end = strchr(p, '\n');
        size_t length = end ? (size_t)(end - p) : strlen(p);
        d->lines[i] = malloc(length + 1);
        if (d->lines[i] == NULL)
            return 0;
        memcpy(d->lines[i], p, length);
        d->lines[i][length] = '\0';
        d->view.line[i] = d->lines[i];
        p = end ? end + 1 : p + length;
    }
    return 1;
}

static FaultDialog *open_dialog(const ParEntryHead *rhd, const char *lpStr, int RetVal, double dOldVal)
{
    FaultDialog *d = calloc(1, sizeof *d);
    if (d == NULL)
        return NULL;
    d->bValueRet = RetVal != 0;
    d->DlgCaption = model_caption(rhd);
    d->SaveStr = blm_strdup(FIRST_FIELD_TEXT);
    d->valueText = blm_strfmt("%.9g", dOldVal);
    if (!split_lines(d, lpStr) || d->DlgCaption == NULL || d->SaveStr == NULL || d->valueText == NULL) {
        close_dialog(d);
        return NULL;
    }
    blm_parse_decimal(d->SaveStr, &d->dProposed);
    d->dValRet = d->dProposed;

    BlmDialog *v = &d->view;
    v->template_name = d->bValueRet ? "ERRORMESSAGERET" : "ERRORMESSAGE";
    v->caption = d->DlgCaption;
    v->ask_value = d->bValueRet;
    v->field_text = d->bValueRet ? d->SaveStr : "";
    v->field_limit = d->bValueRet ? FIELD_LIMIT : 0;
    v->value_text = d->valueText;
    v->refocus_field = 0;
    v->proc = ERRORPROCDLG;
    v->impl = d;
    return d;
}

/* The value field accepts a decimal number of at least 1.0. Returns 1 when `text` was accepted
 * (it becomes the field's saved text); otherwise the saved text goes back into the field, which
 * gets the focus back. */
static int accept_field(FaultDialog *d, const char *text, double *value)
{
    double number = 0.0;
    if (text != NULL && strlen(text) <= FIELD_LIMIT && blm_parse_decimal(text, &number) &&
        number >= 1.0) {
        char *copy = blm_strdup(text);
        if (copy != NULL) {
            free(d->SaveStr);
            d->SaveStr = copy;
            d->view.field_text = d->SaveStr;
            *value = number;
            return 1;
        }
    }
    d->view.field_text = d->SaveStr;
    d->view.refocus_field = 1;
    return 0;
}

int ERRORPROCDLG(BlmDialog *dialog, int event, int id, const char *text)
{
    FaultDialog *d = rt.dialog;
    if (d == NULL || dialog != &d->view)
        return BLM_DLG_CONTINUE;
    dialog->refocus_field = 0;
    double value;
    switch (event) {
    case BLM_DLG_FIELD_LEFT:
        if (d->bValueRet && id == BLM_DLG_ID_FIELD)
            accept_field(d, text, &value);
        return BLM_DLG_CONTINUE;
    case BLM_DLG_COMMAND:
        if (id == BLM_DLG_ID_OK) {
            if (!d->bValueRet)
                return 1;
            /* Pressing OK takes the focus from the field, which checks it first. */
            if (!accept_field(d, text, &value))
                return BLM_DLG_CONTINUE;
            d->dValRet = value;
            return 1;
        }
        if (id == BLM_DLG_ID_END)
            return 0;
        return BLM_DLG_CONTINUE;
    default:
        return BLM_DLG_CONTINUE;
    }
}

double ERRORFUNCRETVAL(ParEntryHead rhd, const char *lpStr, int RetVal, double dOldVal)
{
    /* A dialog asked for from inside a dialog (a host calling blocks while one is shown) has
     * nowhere to go; treat it as one that cannot be shown. */
    FaultDialog *d = rt.dialog == NULL ? open_dialog(&rhd, lpStr, RetVal, dOldVal) : NULL;
    int ended = -1;
    if (d != NULL) {
        rt.dialog = d;
        ended = blm_host_dialog(rt.hWndDlg, &d->view);
        rt.dialog = NULL;
    }
    /* Without a dialog the block goes on with the value it would have been offered. */
    double result = RetVal != 0 ? 1.0 : dOldVal;
    if (d != NULL && RetVal != 0)
        result = ended == 1 ? d->dValRet : d->dProposed;
    if (d != NULL)
        close_dialog(d);

    if (ended < 0) {
        ERRORFUNC(rhd, BLM_BOX_ICON_STOP, "ZUWENIGSPEICHER ");
    } else if (ended == 0 && RetVal == 0) {
        /* "Simulation beenden" */
        blm_abort_run(rt.lpCatchBuffer, BLM_ABORT_FAULT);
    }
    return result;
}

/* ------------------------------------------------------------------------------------------ */

double *GETDOUBLEMEM(ParEntryHead rhd, int32_t i_zellen)
{
    if (i_zellen < 1)
        return NULL;
    TotZeitTab *t = &rt.TotZeit;
    if (t->Alle == UINT16_MAX) {
        ERRORFUNC(rhd, BLM_BOX_ICON_STOP, "ZUWENIGSPEICHER ");
        return NULL;
    }
    Notiz *entries = realloc(t->lpNotiz, sizeof(Notiz) * ((size_t)t->Alle + 1));
    if (entries == NULL) {
        ERRORFUNC(rhd, BLM_BOX_ICON_STOP, "ZUWENIGSPEICHER ");
        return NULL;
    }
    t->lpNotiz = entries;
    double *cells = calloc((size_t)i_zellen, sizeof(double));
    if (cells == NULL) {
        ERRORFUNC(rhd, BLM_BOX_ICON_STOP, "ZUWENIGSPEICHER");
        return NULL;
    }
    entries[t->Alle].ID = rhd.kid;
    entries[t->Alle].lpSpeicher = cells;
    t->Alle++;
    return cells;
}

double *GETPOINTERTOMEM(ParEntryHead rhd)
{
    const TotZeitTab *t = &rt.TotZeit;
    for (uint16_t i = 0; i < t->Alle; ++i)
        if (t->lpNotiz[i].ID == rhd.kid)
            return t->lpNotiz[i].lpSpeicher;
    return NULL;
}

void FREEPOINTER(void)
{
    TotZeitTab *t = &rt.TotZeit;
    for (uint16_t i = 0; i < t->Alle; ++i)
        free(t->lpNotiz[i].lpSpeicher);
    free(t->lpNotiz);
    t->lpNotiz = NULL;
    /* The count goes with the cells: nothing may be found in a released table. */
    t->Alle = 0;
}

__attribute__((destructor)) static void release_cells(void)
{
    FREEPOINTER();
}
