/* zxmacro.h - what a macro's generated source needs besides its own text. */
#ifndef ZXMACRO_H
#define ZXMACRO_H
#include <stdint.h>
#include <stddef.h>
#include "blm.h"
typedef PARAMSET *LPPARAMSET;
typedef PARTAB *LPPARTAB;
typedef double *LPDOUBLE;
/* The adapters of the block functions the macro calls. */
#include "zxbuild.h"
#endif
