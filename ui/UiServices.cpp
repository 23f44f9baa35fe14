/*
 * Hands out one process-wide set of services, created on first use.
 */
#include "ui/UiServices.h"

UiServices& GetUiServices() {
    static UiServices services;
    return services;
}
