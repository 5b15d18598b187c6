/* VOID NAMEClean(void): ends the run and releases the cells of the helper run time. */
(void) { zx_host_clean(); }
#include "zxglue.h"
