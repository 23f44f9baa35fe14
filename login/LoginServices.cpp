/*
 * Holds the one service table, created empty on first use.
 */
#include "login/LoginServices.h"

LoginServices& GetLoginServices() {
    static LoginServices services;
    return services;
}
