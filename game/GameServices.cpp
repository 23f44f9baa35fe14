/*
 * Keeps one shared set of services, built on the first call and handed out by reference.
 */
#include "game/GameServices.h"

GameServices& GetGameServices() {
    static GameServices services;
    return services;
}
