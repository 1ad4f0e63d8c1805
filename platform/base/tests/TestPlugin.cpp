// A tiny plug-in for the library-loading tests.
#include "TestPlugin.h"

#include <QuentaExport.h>

namespace {

class Counter final : public TestCounter {
public:
    explicit Counter(int start) : value_(start) {}
    int Add(int amount) override { return value_ += amount; }

private:
    int value_;
};

}  // namespace

QUENTA_C_EXPORT TestCounter* CreateTestCounter(int start) { return new Counter(start); }
QUENTA_C_EXPORT void DestroyTestCounter(TestCounter* counter) { delete counter; }

// Not exported: hidden visibility keeps it out of the symbol table.
extern "C" int HiddenHelper() { return 7; }
