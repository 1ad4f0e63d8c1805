/*
 * Checks the request, opens the recording and runs the windows one after another through a single
 * read buffer. Each window is read at its own offset, split by stride into leads, reduced to peak
 * statistics and put to the vote. The vote table lives for the whole call, so later windows build
 * on earlier ones, while the outputs and the result are overwritten each time and the last window
 * decides.
 */
#include <lead_picker/LeadPicker.h>

#include <platform/Folders.h>

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "LeadVotes.h"

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the raw recording holds little-endian samples");

namespace {

struct Fd {
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0) ::close(fd);
    }
};

int DefaultPair(int channels, int32_t* out)
{
    out[0] = channels - 2;
    out[1] = channels - 1;
    return -1;
}

int Choose(const CHOOSELEAD_PARAM& param, int fd, int64_t fileBytes, int32_t* out)
{
    const int channels = param.channels;
    const int rate = param.sampleRate;
    // A trailing odd byte is dropped: 5 bytes give 2 samples.
    const int64_t samples = fileBytes / 2;
    const int64_t perLead = int64_t{param.analyseMinutes} * rate * 60;
    int64_t block = int64_t{param.blockMinutes} * channels * rate * 60;
    // The last full block gets no window: 30 minutes in ten-minute blocks give 3 - 1 = 2 windows,
    // at minutes 0 and 10. Fewer than two full blocks leave one window at the file start.
    int64_t windows = block > 0 ? samples / block - 1 : 0;
    if (windows < 1) {
        windows = 1;
        block = 0;
    }

    // One buffer for every window: a window never holds more than the file.
    const int64_t mostFrames = std::max<int64_t>(0, std::min(perLead, samples / channels));
    std::vector<int16_t> buffer;
    std::vector<int> heights;
    try {
        buffer.resize(static_cast<std::size_t>(mostFrames) * static_cast<std::size_t>(channels));
        // Covers the cap in WindowRPass, so collecting heights does not reallocate.
        heights.reserve(static_cast<std::size_t>(mostFrames / 20 + 1));
    } catch (const std::bad_alloc&) {
        return DefaultPair(channels, out);
    }

    leadpick::LeadTable table;
    int result = -1;
    for (int64_t k = 0; k < windows; ++k) {
        // The block length is a multiple of the channel count, so a window starts on lead 0.
        const int64_t start = k * block;
        const int64_t frames = std::max<int64_t>(0, std::min(perLead, (samples - start) / channels));
        const std::size_t values = static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
        if (frames < 3 || !platform::ReadFileAt(fd, buffer.data(), values * 2, start * 2)) {
            // Votes already cast stay in the table, and a later window can replace this pair.
            result = DefaultPair(channels, out);
            continue;
        }
        leadpick::LeadStats stats[leadpick::kMaxLeads];
        for (int lead = 0; lead < channels; ++lead) {
            int heartRate = 0;
            const int count = leadpick::WindowRPass(buffer.data() + lead, static_cast<std::size_t>(frames), channels,
                                                    rate, heights, heartRate);
            stats[lead] = leadpick::StatsOf(heights, count, heartRate);
        }
        result = leadpick::Vote(stats, channels, table, out);
    }
    return result;
}

}  // namespace

int32_t ChooseLeadPravk(const CHOOSELEAD_PARAM* param, int32_t* outLeads)
{
    if (param == nullptr || outLeads == nullptr || param->rawFilePath == nullptr) return -1;
    if (param->channels < 2 || param->channels > leadpick::kMaxLeads) return -1;
    if (param->sampleRate < 1 || param->sampleRate > leadpick::kMaxRate) return -1;
    Fd file;
    file.fd = ::open(param->rawFilePath, O_RDONLY | O_CLOEXEC);
    if (file.fd < 0) return -1;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    try {
        return Choose(*param, file.fd, static_cast<int64_t>(st.st_size), outLeads);
    } catch (...) {
        // Keeps exceptions from crossing the C interface.
        return DefaultPair(param->channels, outLeads);
    }
}
