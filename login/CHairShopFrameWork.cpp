#include "login/CHairShopFrameWork.h"

RkImplementFrameWork(CHairShopFrameWork, RkFrameWork);
