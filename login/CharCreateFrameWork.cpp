#include "login/CharCreateFrameWork.h"

RkImplementFrameWork(CharCreateFrameWork, RkFrameWork);
