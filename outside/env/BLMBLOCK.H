/* BLMBLOCK.H - environment of a macro's generated source built with its block code linked in. */
#ifndef BLMBLOCK_H
#define BLMBLOCK_H
#include "zxmacro.h"
#endif
