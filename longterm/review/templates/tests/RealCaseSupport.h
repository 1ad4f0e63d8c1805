// What the module-window tests on the review kit's case share: the type of a beat in the engine
// and the delivery of posted window messages.
#pragma once

#include <HolterEngine/HolterDataManager.h>

#include <QCoreApplication>

namespace realcase {

// The template type of the beat at `r`; -1 when there is none.
inline int TypeAt(int r)
{
    tagDecResult* beat = nullptr;
    return CHolterDataManager::GetInstance()->GetQrsRst()->FindKey(r, &beat) && beat != nullptr ? beat->TemplateType : -1;
}

// Delivers what is posted, also what the receivers post on.
inline void Deliver()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

}  // namespace realcase
