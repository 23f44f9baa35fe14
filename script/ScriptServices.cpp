/*
 * Holds the one hook table shared by all its callers.
 */
#include "script/ScriptServices.h"

ScriptServices& GetScriptServices() {
    static ScriptServices services;
    return services;
}
