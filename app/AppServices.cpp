/*
 * Holds the one service table, built empty on first call.
 */
#include "app/AppServices.h"

AppServices& GetAppServices() {
    static AppServices services;
    return services;
}
