/*
 * Defines one zero-initialised global integer with external linkage and runs no code.
 */
#include "tools/zrn/ZrnWriter.h"

int placeholder;
