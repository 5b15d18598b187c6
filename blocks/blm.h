/*
 * blm.h - the block-model interface.
 *
 * One plain C header shared by the simulator, every block-model library (BLOCKSET.DLL,
 * QUELLEN.DLL, LOGIK.DLL, SHAPERS.DLL, ...), the helper run time BLOCKRT.DLL and the C source
 * the translator generates. Everything here is part of a binary interface between separately
 * built modules: fields are never reordered, widths never change, new host services are only
 * appended to the end of BlmHost.
 *
 * Contents
 *   1. Parameter records: ParEntryHead, ParTabHead, PARAMSET, PARTAB.
 *   2. Message box styles and button ids.
 *   3. The catch point (BlmCatchPoint): how a library ends a run.
 *   4. Host services (BlmHost) and the fault dialog description (BlmDialog).
 *   5. Block functions and the entries every block-model library exports
 *      (InitSimDll, InitSimStep); the entry of a built simulation module (SimulationFunc).
 *   6. The helper run time BLOCKRT.DLL (INITHELPDLL, ERRORFUNC, ERRORFUNCRETVAL, ERRORPROCDLG,
 *      GETDOUBLEMEM, GETPOINTERTOMEM, FREEPOINTER).
 *
 * Texts passed across this interface are NUL-terminated 8-bit texts in the code page the
 * system's files use (Windows-1252); the host decodes them where it shows them.
 * Everything runs on the simulator's one thread; nothing here is thread-safe.
 */
#ifndef TESSEL_BLM_H
#define TESSEL_BLM_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Marks a symbol as exported from a block-model library or BLOCKRT.DLL. The libraries are built
 * with hidden visibility, so only what carries this mark can be looked up by name. */
#if defined(__GNUC__) || defined(__clang__)
#define BLM_EXPORT __attribute__((visibility("default")))
#else
#define BLM_EXPORT
#endif

/* ---------------------------------------------------------------------------------------------
 * 1. Parameter records
 *
 * These are in-memory records. Their file form (21 and 93 bytes, little-endian, no padding) is
 * read and written field by field by the parameter file code; never write these structs to a
 * file as they stand.
 * ------------------------------------------------------------------------------------------- */

#define BLM_NAME_SIZE 9          /* block or macro name incl. NUL */
#define BLM_TABEXT_SIZE 5        /* parameter file extension incl. NUL, e.g. ".LPR" */
#define BLM_TABNAME_SIZE 80      /* file base path incl. NUL */
#define BLM_PARENTRYHEAD_FILE_SIZE 21
#define BLM_PARTABHEAD_FILE_SIZE 93

#define BLM_KTYP_BLOCK 1
#define BLM_KTYP_MACRO 2

/* Head of one parameter entry (one per block or macro instance). */
typedef struct ParEntryHead {
    int32_t kid;                  /* identifier of the block or macro instance (upper 16 bits 0) */
    uint16_t ktyp;                /* BLM_KTYP_BLOCK or BLM_KTYP_MACRO */
    uint16_t ParTabNr;            /* macro instance: index of its table in table_block; block: 0 */
    uint16_t pcnt;                /* number of parameter values (block); 0 for a macro */
    uint16_t icnt;                /* number of inputs with start values (block); 0 for a macro */
    char name[BLM_NAME_SIZE];     /* block type or macro name; NOT guaranteed NUL-terminated when
                                     it fills all 9 bytes - read it with a length limit */
} ParEntryHead;

/* Head of one parameter table (the layout's, or one per macro instance). */
typedef struct ParTabHead {
    uint16_t All;                 /* head 0: number of macro heads; a macro's head: 0 */
    uint16_t kcnt;                /* head 0: number of entries; a macro's head: 0 */
    int32_t kid;                  /* head 0: 0; a macro's head: the macro instance's identifier */
    char tabext[BLM_TABEXT_SIZE]; /* extension of the parameter set used */
    char tabname[BLM_TABNAME_SIZE]; /* directory and file base without extension */
} ParTabHead;

/* The sampling part of a parameter-set record. */
typedef struct ParSetPar {
    int32_t Abtastvielfaches;     /* sampling multiple, at least 1: the block is computed only in
                                     steps whose number is a multiple of it */
    double *lpParamWert;          /* rhd.pcnt parameter values in the order of the form file;
                                     blocks read them and keep working values in them */
} ParSetPar;

/* Parameter-set record: what a block function receives as its first argument. */
typedef struct PARAMSET {
    ParEntryHead rhd;
    ParSetPar par;
} PARAMSET;

/* One parameter table of a run; the array of them is table_block (head 0 is the layout's).
 * Libraries and BLOCKRT.DLL receive table_block but do not interpret it. */
typedef struct PARTAB {
    ParTabHead tcbl;
    PARAMSET *lpParamSetTab;      /* tcbl.kcnt parameter-set records */
    void *hParamSetTab;           /* owner's allocation behind lpParamSetTab (the old memory
                                     handle); only whoever built the table uses it */
    double *lpSignalTab;          /* the table's signal field: one double per signal index */
    void *hSignalTab;             /* owner's allocation behind lpSignalTab */
} PARTAB;

/* ---------------------------------------------------------------------------------------------
 * 2. Message box styles and button ids
 *
 * The numbers are the system's own; hosts map them to whatever their toolkit shows.
 * ------------------------------------------------------------------------------------------- */

#define BLM_BOX_OK 0x0000u
#define BLM_BOX_OKCANCEL 0x0001u
#define BLM_BOX_YESNOCANCEL 0x0003u
#define BLM_BOX_YESNO 0x0004u
#define BLM_BOX_BUTTONS_MASK 0x000Fu
#define BLM_BOX_ICON_STOP 0x0010u
#define BLM_BOX_ICON_QUESTION 0x0020u
#define BLM_BOX_ICON_EXCLAMATION 0x0030u
#define BLM_BOX_ICON_INFORMATION 0x0040u
#define BLM_BOX_ICON_MASK 0x00F0u

#define BLM_ID_OK 1
#define BLM_ID_CANCEL 2
#define BLM_ID_YES 6
#define BLM_ID_NO 7

/* ---------------------------------------------------------------------------------------------
 * 3. The catch point
 *
 * The simulator hands one catch point to every library (InitSimDll) and to BLOCKRT.DLL
 * (INITHELPDLL). A library that meets a fault it cannot correct shows its own message and calls
 * abort_run(catch_point, 1); that call does not return: control goes back to the simulator's
 * step loop, which stops the run without a further message.
 *
 * The simulator implements abort_run with siglongjmp to the sigsetjmp of its step loop, e.g.
 *
 *     struct SimCatch { BlmCatchPoint base; sigjmp_buf jump; };
 *     static void sim_abort_run(BlmCatchPoint *cp, int value)
 *     { siglongjmp(((struct SimCatch *)cp)->jump, value); }
 *
 * so frames between the catch point and a block function must hold nothing that needs cleaning
 * up. Libraries never see the jump buffer. The value 2 is the simulator's own (floating-point
 * exception); libraries only ever pass 1.
 *
 * Should abort_run return anyway (a host that cannot jump), or should no catch point be set,
 * the library carries on as documented where it aborts.
 * ------------------------------------------------------------------------------------------- */

#define BLM_ABORT_FAULT 1        /* an uncorrectable fault, its message already shown */
#define BLM_ABORT_FPE 2          /* the simulator's floating-point trap */

typedef struct BlmCatchPoint BlmCatchPoint;
struct BlmCatchPoint {
    void (*abort_run)(BlmCatchPoint *self, int value);
};

/* ---------------------------------------------------------------------------------------------
 * 4. Host services
 *
 * The "owner window" argument (hWndD) of InitSimDll and INITHELPDLL is a pointer to a BlmHost
 * that the program fills: the GUI with real windows, tessel-cli and tests with responders.
 * A null host, or a null member, is allowed: boxes then answer with their default button and
 * dialogs count as "could not be shown".
 *
 * Libraries call the host with the floating-point traps held (all exceptions masked, flags
 * saved) and restore them afterwards, so host code never runs with traps armed.
 *
 * size: sizeof(BlmHost) as the host was compiled; a library uses a member only when the table
 * is large enough to hold it, so the table can grow at its end without breaking old modules.
 * ------------------------------------------------------------------------------------------- */

typedef struct BlmDialog BlmDialog;

typedef struct BlmHost {
    uint32_t size;
    void *context;                /* the host's own data, passed back to every service */

    /* Shows a modal message box owned by the simulation dialog; style is a BLM_BOX_ value
     * (buttons | icon). Returns the button id (BLM_ID_OK, BLM_ID_CANCEL, BLM_ID_YES, BLM_ID_NO). */
    int (*message_box)(void *context, const char *text, const char *caption, uint32_t style);

    /* Runs the fault dialog described by *dialog modally (see BlmDialog for the protocol).
     * Returns the code the dialog ended with (0 or 1), or -1 when it could not be shown. */
    int (*run_dialog)(void *context, BlmDialog *dialog);
} BlmHost;

/* The fault dialog of BLOCKRT.DLL, described for the host.
 *
 * BLOCKRT.DLL fills everything before it calls run_dialog; the host builds the dialog named by
 * template_name (both are captioned by `caption` and centred on the screen):
 *   "ERRORMESSAGERET" (ask_value 1): lines 201-203 centred, the label "Zu verwendender Wert :",
 *       the edit field 200 showing field_text and accepting at most field_limit characters,
 *       push button 1 "OK".
 *   "ERRORMESSAGE" (ask_value 0): lines 201-203 left-aligned, "aktueller Wert " ":" followed by
 *       text 204 showing value_text, push buttons 1 "Simulation fortsetzen" and
 *       2 "Simulation beenden".
 *
 * While it runs, the host reports to proc (which is ERRORPROCDLG):
 *   - field 200 losing the focus: proc(dialog, BLM_DLG_FIELD_LEFT, 200, field's text);
 *   - a push button, and Escape as button 2: proc(dialog, BLM_DLG_COMMAND, id, field's text or
 *     NULL when there is no field).
 * After every call the host shows field_text in field 200 (the procedure may have put the last
 * accepted text back) and, when refocus_field is set, gives field 200 the focus. When proc
 * returns anything other than BLM_DLG_CONTINUE the dialog ends with that code, and run_dialog
 * returns it.
 *
 * All text pointers stay valid until run_dialog returns or the next call of proc. */

#define BLM_DLG_FIELD_LEFT 1
#define BLM_DLG_COMMAND 2
#define BLM_DLG_CONTINUE (-1)

#define BLM_DLG_ID_OK 1           /* "OK" / "Simulation fortsetzen" */
#define BLM_DLG_ID_END 2          /* "Simulation beenden", and Escape */
#define BLM_DLG_ID_FIELD 200
#define BLM_DLG_ID_LINE1 201
#define BLM_DLG_ID_LINE2 202
#define BLM_DLG_ID_LINE3 203
#define BLM_DLG_ID_VALUE 204

typedef int (*BlmDialogProc)(BlmDialog *dialog, int event, int id, const char *text);

struct BlmDialog {
    const char *template_name;    /* "ERRORMESSAGERET" or "ERRORMESSAGE" */
    const char *caption;
    const char *line[3];          /* texts of 201, 202, 203; "" where the text has fewer lines */
    int ask_value;                /* 1: asks for a replacement value in field 200 */
    const char *field_text;       /* ask_value: current text of field 200 */
    int field_limit;              /* ask_value: characters field 200 accepts */
    const char *value_text;       /* !ask_value: text 204, the current value */
    int refocus_field;            /* set by proc: give field 200 the focus back */
    BlmDialogProc proc;           /* the dialog procedure (ERRORPROCDLG) */
    void *impl;                   /* BLOCKRT.DLL's own; the host leaves it alone */
};

/* ---------------------------------------------------------------------------------------------
 * 5. Block functions and library entries
 * ------------------------------------------------------------------------------------------- */

/* A block function: the block's name followed by "_BLM" (SPRUNG -> SPRUNG_BLM).
 *   param   - the block's parameter-set record
 *   inputs  - one pointer per input pin, in pin order, into the signal field (unused without inputs)
 *   outputs - one pointer per output pin, in pin order
 * A block reads its inputs, writes every output, and does its set-up in step 0. */
typedef void (*BlmBlockFunc)(PARAMSET *param, double **inputs, double **outputs);

/* Defines block function NAME_BLM with the exported C signature. */
#define BLM_BLOCK(NAME) \
    BLM_EXPORT void NAME##_BLM(PARAMSET *param, double **inputs, double **outputs)

/* Exported by every block-model library (and by a built simulation module), looked up as
 * "InitSimDll": stores the owner (host services), table_block, the step width in seconds and
 * the catch point, copies the two texts (the layout's directory and name), and returns
 * lpCatchBuffer. Called once per library when a run starts, before the first step. */
BLM_EXPORT BlmCatchPoint *InitSimDll(BlmHost *hWndD, PARTAB *table_block, double Schrittweite,
                                     BlmCatchPoint *lpCatchBuffer, const char *directory,
                                     const char *layoutName);
typedef BlmCatchPoint *(*BlmInitSimDllFunc)(BlmHost *, PARTAB *, double, BlmCatchPoint *,
                                            const char *, const char *);

/* Exported by every block-model library, looked up as "InitSimStep": stores the number of the
 * step about to be computed (0 for the first). Called before any block function of the step. */
BLM_EXPORT void InitSimStep(int32_t Simulationsschritt);
typedef void (*BlmInitSimStepFunc)(int32_t);

/* The one entry of a built simulation module, looked up as "SimulationFunc": computes one step. */
typedef void (*BlmSimulationFunc)(int32_t Simulationsschritt);

/* ---------------------------------------------------------------------------------------------
 * 6. BLOCKRT.DLL, the helper run time
 *
 * One instance per process, shared by the simulator, the libraries linked against it and built
 * simulation modules.
 * ------------------------------------------------------------------------------------------- */

/* Starts a run: stores owner, table_block, step width and catch point, releases cells left over
 * from an earlier run and empties the cell table. */
BLM_EXPORT void INITHELPDLL(BlmHost *hWndD, PARTAB *Par_Block, double Abtast,
                            BlmCatchPoint *lpcatchbufferExt);

/* Shows a fault of the block described by rhd: caption "Modell: NAME mit der ID: KID", text
 * lpStr followed by the advice to end and re-parameterise the run; bFlags is the box style
 * (blocks pass BLM_BOX_ICON_STOP). Returns the button id. */
BLM_EXPORT int ERRORFUNC(ParEntryHead rhd, uint32_t bFlags, const char *lpStr);

/* Fault dialog about the block described by rhd, its text lpStr (up to three lines shown).
 * RetVal != 0: asks for a replacement value (a decimal number >= 1.0, C notation) and returns
 * it; Escape returns the value proposed when the dialog opened (1.0).
 * RetVal == 0: shows the fault with dOldVal as the current value; "Simulation fortsetzen"
 * returns dOldVal, "Simulation beenden" ends the run through the catch point with 1 (without a
 * catch point it returns dOldVal).
 * A dialog the host cannot show is reported with ERRORFUNC ("ZUWENIGSPEICHER ") and the block
 * goes on with 1.0 (RetVal != 0) or dOldVal. */
BLM_EXPORT double ERRORFUNCRETVAL(ParEntryHead rhd, const char *lpStr, int RetVal, double dOldVal);

/* The procedure of the fault dialog (see BlmDialog). Returns BLM_DLG_CONTINUE or the code the
 * dialog ends with. */
BLM_EXPORT int ERRORPROCDLG(BlmDialog *dialog, int event, int id, const char *text);

/* Allocates i_zellen doubles, all 0.0, registered under rhd.kid until FREEPOINTER; every call
 * adds a new entry. Returns NULL (after a message) when memory is short, or for i_zellen < 1. */
BLM_EXPORT double *GETDOUBLEMEM(ParEntryHead rhd, int32_t i_zellen);

/* The cells of the first entry registered under rhd.kid, or NULL when it has none. */
BLM_EXPORT double *GETPOINTERTOMEM(ParEntryHead rhd);

/* Releases every cell of the run. */
BLM_EXPORT void FREEPOINTER(void);

#ifdef __cplusplus
}
#endif

#endif /* TESSEL_BLM_H */
