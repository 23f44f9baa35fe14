#include "login/ZoneLoginNetFrameWork.h"

RkImplementFrameWork(ZoneLoginNetFrameWork, RkFrameWork);
