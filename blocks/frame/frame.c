/* frame.c - the library state and the two set-up entries of every block-model library. */
#include "frame.h"
#include "support.h"

#include <stdlib.h>

/* The value cell holds 1.0 from the moment the library is loaded; nothing else happens at load. */
BlmLibState blm_lib = { .valueCell = 1.0 };

BlmCatchPoint *InitSimDll(BlmHost *hWndD, PARTAB *table_block, double Schrittweite,
                          BlmCatchPoint *lpCatchBuffer, const char *directory,
                          const char *layoutName)
{
    blm_lib.hWndD = hWndD;
    blm_lib.table_block = table_block;
    blm_lib.Schrittweite = Schrittweite;
    blm_lib.lpCatchBuffer = lpCatchBuffer;
    free(blm_lib.directory);
    free(blm_lib.layoutName);
    blm_lib.directory = blm_strdup(directory);
    blm_lib.layoutName = blm_strdup(layoutName);
    blm_lib.Simulationsschritt = 0;
    blm_lib.run++;
    return lpCatchBuffer;
}

void InitSimStep(int32_t Simulationsschritt)
{
    blm_lib.Simulationsschritt = Simulationsschritt;
}

/* The copies of the two texts are the library's own; give them back when it is unloaded. */
__attribute__((destructor)) static void release_texts(void)
{
    free(blm_lib.directory);
    free(blm_lib.layoutName);
    blm_lib.directory = NULL;
    blm_lib.layoutName = NULL;
}

double blm_sample_time(const PARAMSET *param)
{
    int32_t multiple = param->par.Abtastvielfaches;
    return (multiple < 1 ? 1.0 : (double)multiple) * blm_lib.Schrittweite;
}
