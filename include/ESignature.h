// The electronic signature of one application's report. In-memory record only.
#pragma once

#include <cstdint>
#include <string>

struct tagUkeyinfo {
    int32_t ReportDoctorId = 0;   // the report doctor's user id
    std::u16string ReportTime;    // time of the report, as text (neither checked nor reformatted)
    std::u16string Content;       // signature content as the caller supplies it
    std::u16string ApplicationId; // the application whose report is signed
};
