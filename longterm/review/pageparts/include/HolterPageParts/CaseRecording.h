// The recording file of the open case for the review pages that read strips from it.
#pragma once

#include <HolterCases/PatientManager.h>
#include <HolterRecording/HolterRecordingBase.h>

#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

namespace holter_review {

// The recording of the open case, opened only when the file is there (opening creates a
// missing file); null when there is none or it does not open.
inline std::unique_ptr<CHolterRecordingBase> OpenCaseRecording()
{
    const std::string path = CPatientManager::GetPatientInInstance()->GetDataFilePath();
    std::error_code error;
    if (path.empty() || !std::filesystem::is_regular_file(path, error))
        return nullptr;
    auto file = std::make_unique<CHolterRecordingBase>(path, true);
    if (!file->IsOpen())
        return nullptr;
    return file;
}

}  // namespace holter_review
