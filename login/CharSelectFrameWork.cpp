#include "login/CharSelectFrameWork.h"

RkImplementFrameWork(CharSelectFrameWork, RkFrameWork);
