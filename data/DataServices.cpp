/*
 * Creates the shared service set on first use and reads the time through its clock hook, else the
 * platform clock.
 */
#include "data/DataServices.h"

#include "platform/Clock.h"

DataServices& GetDataServices() {
    static DataServices services;
    return services;
}

float GetApplicationTime() {
    const DataServices& services = GetDataServices();
    if (services.m_kApplicationTime) {
        return services.m_kApplicationTime();
    }
    return static_cast<float>(platform::MonotonicSeconds());
}
