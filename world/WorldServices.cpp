/*
 * Holds the single process-wide service table, built on first use.
 */
#include "world/WorldServices.h"

WorldServices& GetWorldServices() {
    static WorldServices services;
    return services;
}
