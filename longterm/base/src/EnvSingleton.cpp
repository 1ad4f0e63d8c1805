// Creation of the settings object.
#include <HolterBase/EnvSingleton.h>

#include "EnvSingletonImpl.h"

CEnvSingleton::CEnvSingleton() : d(std::make_unique<Impl>()) {}

CEnvSingleton::~CEnvSingleton() = default;

CEnvSingleton* CEnvSingleton::Instance() {
    static CEnvSingleton instance;
    return &instance;
}
