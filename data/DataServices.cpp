#include "data/DataServices.h"

DataServices& GetDataServices() {
    static DataServices services;
    return services;
}
