#include "login/LoginWorldNetFrameWork.h"

RkImplementFrameWork(LoginWorldNetFrameWork, RkFrameWork);
