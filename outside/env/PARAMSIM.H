/* PARAMSIM.H - environment of a macro's generated source in a module that calls the block-model
 * libraries (BLMSIM_DLL). */
#ifndef PARAMSIM_H
#define PARAMSIM_H
#include "zxmacro.h"
#endif
