/*
 * Supplies the macro's out-of-class part of LoadingFrameWork, naming RkFrameWork as base.
 */
#include "app/LoadingFrameWork.h"

RkImplementFrameWork(LoadingFrameWork, RkFrameWork);
