// The library's one export: a new consultation client object.
#include "EcgTeleconsult.h"

#include <QuentaExport.h>

QUENTA_C_EXPORT IServerCommunication* CreateInstance()
{
    try {
        return new teleconsult::CEcgTeleconsult();
    } catch (...) {
        return nullptr;
    }
}
