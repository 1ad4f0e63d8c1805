// The serial tests' far end of the line and library binding: a pseudo-terminal master whose
// slave is mapped to a COM number through QUENTA_COM<n>, and LinkSerial loaded by name from the
// program folder, as the workstation loads it.
#pragma once

#include <LinkSerial.h>
#include <platform/Library.h>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace serialtest {

struct SerialLibrary {
    platform::Library library{"LinkSerial"};
    IComPort* com = nullptr;
    LinkSerialSetModemSourceFn setModemSource = nullptr;  // the modem-line test hook
    SerialLibrary() {
        if (auto factory = library.Function<GetComPortFn>("GetComPort")) com = factory();
        setModemSource = library.Function<LinkSerialSetModemSourceFn>("LinkSerialSetModemSource");
    }
    ~SerialLibrary() {
        if (setModemSource) setModemSource(nullptr);
        if (com) com->Release();
    }
};

// The far end of the line: the pseudo-terminal master.
struct PtyDevice {
    int master = -1;
    int number = 0;
    explicit PtyDevice(int comNumber) : number(comNumber) {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        grantpt(master);
        unlockpt(master);
        setenv(("QUENTA_COM" + std::to_string(number)).c_str(), ptsname(master), 1);
    }
    ~PtyDevice() {
        unsetenv(("QUENTA_COM" + std::to_string(number)).c_str());
        close(master);
    }
    PtyDevice(const PtyDevice&) = delete;
    PtyDevice& operator=(const PtyDevice&) = delete;
    void Send(const uint8_t* data, size_t size) {
        while (size > 0) {
            ssize_t n = write(master, data, size);
            if (n <= 0) {
                pollfd p{master, POLLOUT, 0};
                poll(&p, 1, 100);
                continue;
            }
            data += n;
            size -= static_cast<size_t>(n);
        }
    }
    void Send(const std::vector<uint8_t>& bytes) { Send(bytes.data(), bytes.size()); }
};

}  // namespace serialtest
