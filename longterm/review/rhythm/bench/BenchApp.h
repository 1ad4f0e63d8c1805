// The one offscreen application object of the rhythm benchmarks, made by whichever benchmark asks
// first.
#pragma once

#include <QApplication>

#include <memory>

namespace rhythmbench {

inline QApplication& App()
{
    static int argc = 1;
    static char name[] = "HolterRhythmBench";
    static char* argv[] = {name, nullptr};
    static std::unique_ptr<QApplication> app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return QApplication::instance() != nullptr ? nullptr : std::make_unique<QApplication>(argc, argv);
    }();
    return *qobject_cast<QApplication*>(QApplication::instance());
}

}  // namespace rhythmbench
