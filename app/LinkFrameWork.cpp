/*
 * Supplies the macro's out-of-class part of LinkFrameWork, naming RkFrameWork as base.
 */
#include "app/LinkFrameWork.h"

RkImplementFrameWork(LinkFrameWork, RkFrameWork);
