// The state of CEnvSingleton, shared by the sources that implement its groups.
#pragma once

#include <HolterBase/EnvSingleton.h>

#include <mutex>

struct CEnvSingleton::Impl {
    // User-defined template and event names. The maps are guarded by one lock so that a
    // reload or merge never overlaps a name lookup from an engine job.
    std::mutex customMutex;
    NameMap customTemplate;   // known on this workstation ("CustomTemplate")
    NameMap customEvent;      // known on this workstation ("CustomEvent")
    NameMap pendingTemplate;  // handed over by a case, not yet merged
    NameMap pendingEvent;
};
