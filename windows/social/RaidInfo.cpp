/*
 * Publishes the first instance built and withdraws it when that one dies.
 */
#include "windows/social/RaidInfo.h"

RaidInfo* RaidInfo::ms_pkInstance = nullptr;

RaidInfo::RaidInfo() {
    if (!ms_pkInstance) {
        ms_pkInstance = this;
    }
}

RaidInfo::~RaidInfo() {
    if (ms_pkInstance == this) {
        ms_pkInstance = nullptr;
    }
}
