// The serial library "LinkSerial" as its callers bind it: opened by name from the program folder
// on first use and kept, with the IComPort its factory GetComPort made, to process exit.
#pragma once

#include <LinkSerial.h>
#include <platform/Library.h>

// The serial library's IComPort, or null without the library or its export "GetComPort" (the
// serial features are then unavailable). Released at exit.
inline IComPort* LinkSerialComPort()
{
    struct Binding {
        platform::Library library;
        IComPort* com = nullptr;
        Binding()
        {
            if (!library.Open("LinkSerial"))
                return;
            auto factory = library.Function<GetComPortFn>("GetComPort");
            com = factory ? factory() : nullptr;
        }
        ~Binding()
        {
            if (com)
                com->Release();
        }
    };
    static Binding binding;
    return binding.com;
}
