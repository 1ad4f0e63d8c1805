// WFDB record reader for tests: header text, format 212 and 16 signal files, MIT annotations.
#include "Wfdb.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

namespace wfdb {
namespace {

// Returns false in every case, so a caller can report and leave in one statement; a null error
// drops the message.
bool Fail(std::string* error, const std::string& message)
{
    if (error) {
        *error = message;
    }
    return false;
}

// Binary mode keeps the bytes as stored, which the sample decoders depend on. Reaching the end of
// the file is not an error here, only bad() is, so an empty file succeeds with no bytes.
bool ReadFile(const std::filesystem::path& path, std::vector<uint8_t>* bytes, std::string* error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Fail(error, "wfdb: cannot open " + path.string());
    }
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return Fail(error, "wfdb: cannot read " + path.string());
    }
    return true;
}

// Accepts the text only when the number uses all of it: "360" passes, while "360x", "+360" and an
// empty field fail. The result does not depend on the locale. After a failure caused by trailing
// characters, *value may already hold the leading number.
template <typename T>
bool ParseNumber(std::string_view text, T* value)
{
    if (text.empty()) {
        return false;
    }
    const char* end = text.data() + text.size();
    auto result = std::from_chars(text.data(), end, *value);
    return result.ec == std::errc() && result.ptr == end;
}

// The fields are views into the line, not copies, so the line's text must outlive them;
// ParseHeader also uses their addresses to find where the description starts. Treating '\r' as a
// separator lets files with CRLF line ends parse the same way.
std::vector<std::string_view> Fields(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
            ++i;
        }
        // Trailing blanks leave start at the end of the line, and this test keeps them from adding
        // an empty field.
        if (i > start) {
            fields.push_back(line.substr(start, i - start));
        }
    }
    return fields;
}

// "360", "360/1000", "360(0)" -> 360
bool ParseFrequency(std::string_view field, double* hz)
{
    // Without a '/' or '(' the cut is npos and the whole field is parsed. Zero and negative rates
    // are refused, so later divisions by the frequency have a usable value.
    const std::size_t cut = field.find_first_of("/(");
    return ParseNumber(field.substr(0, cut), hz) && *hz > 0;
}

// "212", "16+24", "212:3", "16x1"
bool ParseFormat(std::string_view field, SignalSpec* spec, std::string* error)
{
    const std::size_t cut = field.find_first_of("x:+");
    if (!ParseNumber(field.substr(0, cut), &spec->format)) {
        return Fail(error, "wfdb: bad format field");
    }
    if (spec->format != 212 && spec->format != 16) {
        return Fail(error, "wfdb: format " + std::to_string(spec->format) + " is not supported");
    }
    // Walks the modifiers one at a time, each number running up to the next marker. For "16x1+24"
    // the first pass reads 'x' with 1 and the second '+' with 24, which becomes the byte offset.
    std::size_t pos = cut;
    while (pos != std::string_view::npos && pos < field.size()) {
        const char kind = field[pos];
        const std::size_t next = field.find_first_of("x:+", pos + 1);
        const std::string_view number = field.substr(pos + 1, next == std::string_view::npos ? std::string_view::npos : next - pos - 1);
        int64_t value = 0;
        if (!ParseNumber(number, &value) || value < 0) {
            return Fail(error, "wfdb: bad format modifier");
        }
        if (kind == 'x' && value > 1) {
            return Fail(error, "wfdb: several samples per frame are not supported");
        }
        if (kind == ':' && value != 0) {
            return Fail(error, "wfdb: skewed signals are not supported");
        }
        if (kind == '+') {
            spec->byteOffset = value;
        }
        pos = next;
    }
    return true;
}

// "200", "200(0)/mV", "2000/mV"; 0 means uncalibrated and becomes the default 200.
bool ParseGain(std::string_view field, SignalSpec* spec, bool* baselineGiven)
{
    // Takes the field apart from the right: "200(0)/mV" gives up its units, then its baseline 0,
    // and leaves "200" for the gain. The order matters because ParseNumber refuses any leftover
    // characters.
    const std::size_t slash = field.find('/');
    if (slash != std::string_view::npos) {
        spec->units = std::string(field.substr(slash + 1));
        field = field.substr(0, slash);
    }
    const std::size_t open = field.find('(');
    if (open != std::string_view::npos) {
        const std::size_t close = field.find(')', open);
        // The flag set below tells the caller that a baseline was written out, since a baseline of
        // 0 could not be told from a missing one by its value.
        if (close == std::string_view::npos || !ParseNumber(field.substr(open + 1, close - open - 1), &spec->baseline)) {
            return false;
        }
        *baselineGiven = true;
        field = field.substr(0, open);
    }
    if (!ParseNumber(field, &spec->gain) || spec->gain < 0) {
        return false;
    }
    if (spec->gain == 0) {
        spec->gain = 200.0;
    }
    return true;
}

}  // namespace

// Pairs up noise annotations, which must be in time order: subtype -1 opens a stretch and any
// other subtype closes it. Noise -1 at 1000 followed by noise 0 at 1500 gives (1000, 1500).
// Annotations with other codes are passed over.
std::vector<std::pair<int64_t, int64_t>> UnreadableStretches(const std::vector<Annotation>& annotations,
                                                             int64_t endSample)
{
    std::vector<std::pair<int64_t, int64_t>> stretches;
    int64_t open = -1;
    for (const Annotation& a : annotations) {
        if (a.code != kNoise)
            continue;
        // A second -1 while a stretch is open ends it and starts the next at the same sample, so
        // the time stays covered by two adjoining stretches. Stretches of no length are dropped.
        if (open >= 0 && a.sample > open)
            stretches.emplace_back(open, a.sample);
        open = a.subtype == -1 ? a.sample : -1;
    }
    // Noise that is never closed lasts until endSample.
    if (open >= 0 && endSample > open)
        stretches.emplace_back(open, endSample);
    return stretches;
}

// Works from a fixed list, so 0 and any number not listed count as no beat.
bool IsBeatCode(int code)
{
    switch (code) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 7: case 8: case 9: case 10: case 11: case 12:
    case 13: case 25: case 30: case 34: case 35: case 37: case 38: case 41:
        return true;
    default:
        return false;
    }
}

bool IsVentricularCode(int code)
{
    return code == kPvc || code == kVentricularEscape || code == kRonT;
}

// Goes through the text line by line: the first line that is neither blank nor a comment is the
// record line, and the following ones are signal lines up to the declared count. The header is
// reset first, so nothing survives from an earlier use, but after a failure it holds whatever was
// parsed before the bad line.
bool ParseHeader(std::string_view text, Header* header, std::string* error)
{
    *header = Header{};
    bool haveRecordLine = false;
    int expectedSignals = 0;
    std::size_t pos = 0;
    // The comparison includes pos == size, so empty text and text ending in a newline get one last
    // pass with an empty line, which leaves the loop. After a last line without a newline, pos is
    // size + 1 and the loop ends.
    while (pos <= text.size()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        const std::size_t lead = line.find_first_not_of(" \t\r");
        if (lead == std::string_view::npos) {
            if (end == text.size()) {
                break;
            }
            continue;
        }
        // Comments are collected wherever they stand, before the record line too, and do not count
        // as signal lines.
        if (line[lead] == '#') {
            header->comments.emplace_back(line.substr(lead + 1));
            continue;
        }
        const auto fields = Fields(line);
        if (!haveRecordLine) {
            if (fields.size() < 2) {
                return Fail(error, "wfdb: record line needs a name and a signal count");
            }
            header->record = std::string(fields[0]);
            // A slash in the first field is how WFDB gives a segment count after the record name.
            if (header->record.find('/') != std::string::npos) {
                return Fail(error, "wfdb: multi-segment records are not supported");
            }
            // The upper limit bounds the signal list before any signal line is read. Zero is
            // accepted and gives a header without signals.
            if (!ParseNumber(fields[1], &expectedSignals) || expectedSignals < 0 || expectedSignals > 4096) {
                return Fail(error, "wfdb: bad signal count");
            }
            // Frequency and sample count are optional; when absent, the Header defaults stay in
            // place.
            if (fields.size() >= 3 && !ParseFrequency(fields[2], &header->frequency)) {
                return Fail(error, "wfdb: bad sampling frequency");
            }
            if (fields.size() >= 4 && (!ParseNumber(fields[3], &header->sampleCount) || header->sampleCount < 0)) {
                return Fail(error, "wfdb: bad sample count");
            }
            haveRecordLine = true;
            continue;
        }
        if (static_cast<int>(header->signals.size()) >= expectedSignals) {
            continue;  // trailing text that is not a comment: ignored, as WFDB does
        }
        if (fields.size() < 2) {
            return Fail(error, "wfdb: signal line needs a file name and a format");
        }
        SignalSpec spec;
        spec.fileName = std::string(fields[0]);
        if (!ParseFormat(fields[1], &spec, error)) {
            return false;
        }
        bool baselineGiven = false;
        // Fields from the gain onwards are optional but positional, so each can be present only
        // when all those before it are.
        if (fields.size() >= 3 && !ParseGain(fields[2], &spec, &baselineGiven)) {
            return Fail(error, "wfdb: bad gain field");
        }
        if (fields.size() >= 4 && !ParseNumber(fields[3], &spec.adcResolution)) {
            return Fail(error, "wfdb: bad ADC resolution");
        }
        if (fields.size() >= 5 && !ParseNumber(fields[4], &spec.adcZero)) {
            return Fail(error, "wfdb: bad ADC zero");
        }
        if (fields.size() >= 6 && !ParseNumber(fields[5], &spec.initialValue)) {
            return Fail(error, "wfdb: bad initial value");
        }
        // Must come after the ADC zero has been parsed. With gain "200" and ADC zero 1024 the
        // baseline becomes 1024, while "200(0)" keeps its explicit 0.
        if (!baselineGiven) {
            spec.baseline = spec.adcZero;
        }
        // The fields at indexes 6 and 7 are skipped unchecked. Subtracting the pointers works
        // because the fields are views into this same line, and it keeps the description's inner
        // spacing as written.
        if (fields.size() >= 9) {
            // The description is the rest of the line after the block size.
            const std::string_view rest = line.substr(static_cast<std::size_t>(fields[8].data() - line.data()));
            const std::size_t last = rest.find_last_not_of(" \t\r");
            spec.description = std::string(rest.substr(0, last + 1));
        }
        // ReadSignals joins this name to the header's folder, so a name with a slash or ".." is
        // refused here. That also rules out a plain name with two dots in a row, such as "a..b".
        if (spec.fileName.find("..") != std::string::npos || spec.fileName.find('/') != std::string::npos) {
            return Fail(error, "wfdb: signal file names must name a file beside the header");
        }
        header->signals.push_back(std::move(spec));
    }
    if (!haveRecordLine) {
        return Fail(error, "wfdb: no record line");
    }
    // Only too few signals can get here, since lines beyond the declared count were skipped above.
    if (static_cast<int>(header->signals.size()) != expectedSignals) {
        return Fail(error, "wfdb: header names fewer signals than it declares");
    }
    return true;
}

bool ReadHeader(const std::filesystem::path& heaPath, Header* header, std::string* error)
{
    std::vector<uint8_t> bytes;
    if (!ReadFile(heaPath, &bytes, error)) {
        return false;
    }
    // The view points into bytes, which therefore has to live until the parse is over.
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    return ParseHeader(text, header, error);
}

// Three bytes hold two values, and two bytes left over still hold one more: 5 bytes give 2 + 1 = 3
// values, 4 bytes only 2. Asking for more returns false and leaves *out as it was.
bool Decode212(const uint8_t* data, std::size_t size, std::size_t values, std::vector<int32_t>* out)
{
    // Two samples in three bytes: the first takes byte 0 and the low nibble of byte 1, the
    // second byte 2 and the high nibble of byte 1. Sign-extend from the twelfth bit.
    if (values > size / 3 * 2 + (size % 3 >= 2 ? 1 : 0)) {
        return false;
    }
    out->resize(values);
    for (std::size_t k = 0; k < values; ++k) {
        // Each pair of values shares a group of three bytes: values 2 and 3 both have base 3.
        const std::size_t base = k / 2 * 3;
        int32_t v;
        if (k % 2 == 0) {
            v = data[base] | ((data[base + 1] & 0x0F) << 8);
        } else {
            // With bytes 0x34 0x12 0xFF, the first value is 0x234 = 564 and the second 0x1FF =
            // 511. The sign step below then maps 2048 to -2048 and 4095 to -1.
            v = data[base + 2] | ((data[base + 1] & 0xF0) << 4);
        }
        (*out)[k] = v >= 2048 ? v - 4096 : v;
    }
    return true;
}

// Little-endian pairs whatever the host's byte order. The cast to int16_t restores the sign: bytes
// 0xFE 0xFF make 0xFFFE, which is -2. An odd last byte is not counted as a value.
bool Decode16(const uint8_t* data, std::size_t size, std::size_t values, std::vector<int32_t>* out)
{
    if (values > size / 2) {
        return false;
    }
    out->resize(values);
    for (std::size_t k = 0; k < values; ++k) {
        (*out)[k] = static_cast<int16_t>(static_cast<uint16_t>(data[2 * k] | (data[2 * k + 1] << 8)));
    }
    return true;
}

// Both first and count are in frames, one sample of every signal, and a negative count means up to
// the end. Signals are grouped by file, each file is read whole, and only the wanted stretch is
// decoded and dealt out to its signals. After a failure *samples may be partly filled.
bool ReadSignals(const std::filesystem::path& heaPath, Header* header, std::vector<std::vector<int32_t>>* samples,
                 std::string* error, int64_t first, int64_t count)
{
    if (!ReadHeader(heaPath, header, error)) {
        return false;
    }
    if (first < 0) {
        return Fail(error, "wfdb: negative first sample");
    }
    samples->assign(header->signals.size(), {});
    // Signals of one file are interleaved frame by frame, in header order.
    std::map<std::string, std::vector<int>> files;
    // The map sorts by name, so this list keeps the files in the order the header first mentions
    // them.
    std::vector<std::string> order;
    for (int k = 0; k < static_cast<int>(header->signals.size()); ++k) {
        const SignalSpec& spec = header->signals[k];
        if (!files.count(spec.fileName)) {
            order.push_back(spec.fileName);
        }
        files[spec.fileName].push_back(k);
    }
    int64_t frames = -1;
    for (const std::string& name : order) {
        const std::vector<int>& members = files[name];
        const SignalSpec& lead = header->signals[members.front()];
        // One offset, format and stride is used for the whole file, so its signals have to agree
        // on them.
        for (int k : members) {
            if (header->signals[k].format != lead.format || header->signals[k].byteOffset != lead.byteOffset) {
                return Fail(error, "wfdb: signals of " + name + " differ in format or offset");
            }
        }
        std::vector<uint8_t> bytes;
        if (!ReadFile(heaPath.parent_path() / name, &bytes, error)) {
            return false;
        }
        // An offset equal to the file size is let through and simply leaves no sample bytes.
        if (lead.byteOffset > static_cast<int64_t>(bytes.size())) {
            return Fail(error, "wfdb: byte offset beyond the end of " + name);
        }
        const uint8_t* data = bytes.data() + lead.byteOffset;
        const std::size_t size = bytes.size() - static_cast<std::size_t>(lead.byteOffset);
        const std::size_t width = members.size();
        // The same count Decode212 and Decode16 allow. Dividing by the number of signals drops an
        // incomplete last frame: 3000 bytes of format 212 with two signals are 2000 values, or
        // 1000 frames.
        const std::size_t available = lead.format == 16 ? size / 2 : size / 3 * 2 + (size % 3 >= 2 ? 1 : 0);
        int64_t fileFrames = static_cast<int64_t>(available / width);
        // A count of 0 means the header gave none, and the file's size alone decides. Otherwise,
        // bytes after the declared length are not taken as samples.
        if (header->sampleCount > 0) {
            fileFrames = std::min(fileFrames, header->sampleCount);
        }
        frames = frames < 0 ? fileFrames : std::min(frames, fileFrames);
        // Starting exactly at the end is allowed and gives empty signals when the count is
        // negative or zero.
        if (first > fileFrames) {
            return Fail(error, "wfdb: first sample beyond the end of " + name);
        }
        const int64_t take = count < 0 ? fileFrames - first : count;
        if (first + take > fileFrames) {
            return Fail(error, "wfdb: " + name + " holds fewer samples than asked for");
        }
        // Decode from the frame that holds the first sample; format 212 pairs must start even.
        const std::size_t firstValue = static_cast<std::size_t>(first) * width;
        // With one signal and first = 3, decoding starts at value 2, byte 3. Taking 2 frames then
        // decodes 2 + 1 = 3 values, and the first of them is passed over when the samples are
        // dealt out.
        const std::size_t startValue = lead.format == 212 ? firstValue / 2 * 2 : firstValue;
        const std::size_t startByte = lead.format == 212 ? startValue / 2 * 3 : startValue * 2;
        const std::size_t values = static_cast<std::size_t>(take) * width + (firstValue - startValue);
        // Both are unsigned, so without this test size - startByte could wrap to a huge length.
        if (startByte > size) {
            return Fail(error, "wfdb: first sample beyond the end of " + name);
        }
        std::vector<int32_t> decoded;
        const bool ok = lead.format == 212 ? Decode212(data + startByte, size - startByte, values, &decoded)
                                           : Decode16(data + startByte, size - startByte, values, &decoded);
        if (!ok) {
            return Fail(error, "wfdb: " + name + " is shorter than its samples");
        }
        // Signal m of frame f sits at f * width + m after the lead-in value: with two signals,
        // frame 3 of the second is value 7. Going through members[m] puts the result at the
        // signal's place in the header, so samples and header->signals share their indexes.
        for (std::size_t m = 0; m < width; ++m) {
            std::vector<int32_t>& signal = (*samples)[members[m]];
            signal.resize(static_cast<std::size_t>(take));
            for (int64_t f = 0; f < take; ++f) {
                signal[static_cast<std::size_t>(f)] =
                    decoded[(firstValue - startValue) + static_cast<std::size_t>(f) * width + m];
            }
        }
    }
    return true;
}

// Annotations store time steps, so time is a running sum over the whole stream. Number, subtype,
// channel and text words come after the annotation they belong to and are written back into it.
bool ParseAnnotations(const uint8_t* data, std::size_t size, std::vector<Annotation>* out, std::string* error)
{
    // 16-bit little-endian words: code in the top 6 bits, time step (or length) in the low 10.
    constexpr int kSkip = 59, kNum = 60, kSub = 61, kChn = 62, kAux = 63;
    out->clear();
    int64_t time = 0;
    // Channel and number carry over to later annotations until changed; subtype and text do not.
    int channel = 0, number = 0;
    std::size_t pos = 0;
    // Points into *out, and push_back may move the elements, so it is set again after each one.
    // While it is null, a number or channel word only changes the carried value, and a subtype or
    // text is dropped.
    Annotation* lastAnnotation = nullptr;
    while (pos + 2 <= size) {
        // Bytes 0x12 0x04 make 0x0412, which is code 1 with a time step of 18.
        const unsigned word = data[pos] | (data[pos + 1] << 8);
        pos += 2;
        const int code = static_cast<int>(word >> 10);
        const int value = static_cast<int>(word & 0x3FF);
        if (code == 0 && value == 0) {
            return true;  // end of the file
        }
        switch (code) {
        case kSkip: {
            // The four bytes of the interval follow the word itself, so they are checked
            // separately from the loop's condition.
            if (pos + 4 > size) {
                return Fail(error, "wfdb: annotation skip cut short");
            }
            // A 32-bit interval, high 16 bits first, each half little-endian.
            const uint32_t high = data[pos] | (data[pos + 1] << 8);
            const uint32_t low = data[pos + 2] | (data[pos + 3] << 8);
            // The interval is signed and adds to the next annotation's own step. A high half of 1
            // and a low half of 0 move the time on by 65536 samples.
            time += static_cast<int32_t>((high << 16) | low);
            pos += 4;
            break;
        }
        case kNum:
            // Ten bits read as a signed number: 511 stays 511, 512 becomes -512 and 1023 becomes
            // -1.
            number = value >= 512 ? value - 1024 : value;
            if (lastAnnotation) {
                lastAnnotation->number = number;
            }
            break;
        case kSub:
            // The subtype is a signed byte (noise subtype -1 is stored as 0x3ff).
            if (lastAnnotation) {
                lastAnnotation->subtype = static_cast<signed char>(value & 0xff);
            }
            break;
        case kChn:
            channel = value;
            if (lastAnnotation) {
                lastAnnotation->channel = channel;
            }
            break;
        case kAux: {
            const std::size_t length = static_cast<std::size_t>(value);
            // Text is padded to an even length so that the next word starts in the right place: a
            // text of 3 bytes is stored as 3 but moves pos on by 4.
            const std::size_t padded = length + (length & 1);
            if (pos + padded > size) {
                return Fail(error, "wfdb: annotation text runs past the end of the file");
            }
            if (lastAnnotation) {
                lastAnnotation->aux.assign(reinterpret_cast<const char*>(data + pos), length);
            }
            pos += padded;
            break;
        }
        default: {
            // A step of 18 and then one of 77 place the two annotations at samples 18 and 95.
            time += value;
            Annotation a;
            a.sample = time;
            a.code = code;
            a.channel = channel;
            a.number = number;
            out->push_back(a);
            lastAnnotation = &out->back();
            break;
        }
        }
    }
    // One byte is left over. What was read before it stays in *out although the result is false.
    if (pos != size) {
        return Fail(error, "wfdb: annotation file ends inside a word");
    }
    return true;  // no end marker: everything read is kept
}

bool ReadAnnotations(const std::filesystem::path& atrPath, std::vector<Annotation>* out, std::string* error)
{
    std::vector<uint8_t> bytes;
    // When the file cannot be read, *out keeps its old content, because only ParseAnnotations
    // clears it.
    if (!ReadFile(atrPath, &bytes, error)) {
        return false;
    }
    return ParseAnnotations(bytes.data(), bytes.size(), out, error);
}

// Linear interpolation between neighbouring samples, with no filter before lowering the rate.
// Empty input or a rate that is not positive gives an empty result, which callers can test for.
std::vector<int32_t> Resample(const std::vector<int32_t>& in, double fromHz, double toHz)
{
    std::vector<int32_t> out;
    if (in.empty() || fromHz <= 0 || toHz <= 0) {
        return out;
    }
    // Rounded down, so the output never lasts longer than the input: 3600 samples from 360 to 250
    // Hz become 2500.
    const std::size_t n = static_cast<std::size_t>(std::floor(static_cast<double>(in.size()) * toHz / fromHz));
    out.resize(n);
    const double step = fromHz / toHz;
    for (std::size_t k = 0; k < n; ++k) {
        // From 360 to 250 Hz the step is 1.44, so output 1 lies 0.44 of the way from input 1 to
        // input 2: between 100 and 200 that gives 144.
        const double t = static_cast<double>(k) * step;
        const std::size_t i = static_cast<std::size_t>(t);
        const double f = t - static_cast<double>(i);
        // When the rate rises, the last outputs lie beyond the last input pair. Doubling 4 samples
        // puts output 7 at 3.5, where both neighbours become sample 3 and its value is held.
        const int32_t a = in[std::min(i, in.size() - 1)];
        const int32_t b = in[std::min(i + 1, in.size() - 1)];
        out[k] = static_cast<int32_t>(std::lround(a + (b - a) * f));
    }
    return out;
}

// Rounds to the nearest index, so 720 at 360 Hz becomes 500 at 250 Hz. The result is not limited
// to the length Resample gives: 4 samples from 360 to 250 Hz become 2, yet index 3 maps to 2, one
// past the last.
int64_t ResampleIndex(int64_t index, double fromHz, double toHz)
{
    return std::llround(static_cast<double>(index) * toHz / fromHz);
}

}  // namespace wfdb
