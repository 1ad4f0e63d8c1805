// Display parameters and type-id maps of the long-term user interface.
#include <HolterBase/HolterGlobalParam.h>

#include <HolterBase/EnvSingleton.h>

#include <platform/Text.h>

#include <algorithm>
#include <climits>

namespace {

// Holds the one shared parameter object and the conversions that go with it. GetInstance creates
// the object on first use and ReleaseObject deletes it, both under the lock returned here, while
// the pixels-per-millimetre size has a mutex of its own. The remaining functions keep no state:
// they map ids, beat classes and names to types, measure text, fit an image into a rectangle and
// swap line breaks for a storable pair.
CCriticalSection& CreationLock() {
    static CCriticalSection lock;
    return lock;
}

constexpr unsigned kFirstEventId = 36201;
// The position carries the meaning: id 36201 + n yields entry n, so 36206 gives 10 and the last
// id, 36246, gives 124. An entry inserted or removed in the middle would shift the type of every
// later id.
constexpr int kEventTypes[] = {1,  2,  3,  4,  5,  10, 11, 12, 13, 14, 15, 16, 20,  21,  30,  31,
                               40, 41, 50, 51, 60, 61, 62, 63, 64, 65, 66, 70, 71,  80,  81,  82,
                               83, 100, 101, 102, 103, 104, 110, 111, 112, 120, 121, 122, 123, 124};
static_assert(std::size(kEventTypes) == 46);
constexpr unsigned kFirstTemplateId = 35001;
constexpr unsigned kTemplateIds = 18;  // types 0..17; the user-defined type 18 has no id

}  // namespace

CHolterGlobalParamSingleton* CHolterGlobalParamSingleton::m_pHGP = nullptr;
// Taking the address through the function builds the lock on first call, so it exists whichever
// static initializer runs first.
CCriticalSection* CHolterGlobalParamSingleton::m_pCriticalSection = &CreationLock();

CHolterGlobalParamSingleton* CHolterGlobalParamSingleton::GetInstance() {
    std::lock_guard lock(CreationLock());
    if (!m_pHGP) m_pHGP = new CHolterGlobalParamSingleton();
    return m_pHGP;
}

// Pointers handed out by GetInstance are dangling after this. A second call is harmless, since
// deleting null does nothing, and a later GetInstance builds a new object with fresh values.
void CHolterGlobalParamSingleton::ReleaseObject() {
    // The creation lock stays: a later GetInstance is guarded as the first one was.
    std::lock_guard lock(CreationLock());
    delete m_pHGP;
    m_pHGP = nullptr;
}

// An inch has 25.4 mm, so 254 dpi gives 10 pixels per millimetre.
velmora_def::CSizeF CHolterGlobalParamSingleton::SizePerMMFromDpi(int dpiX, int dpiY) {
    return {dpiX / 25.4, dpiY / 25.4};
}

void CHolterGlobalParamSingleton::SetSizePerMMFromDpi(int dpiX, int dpiY) {
    std::lock_guard lock(m_sizeMutex);
    m_sizePerMM = SizePerMMFromDpi(dpiX, dpiY);
}

void CHolterGlobalParamSingleton::GetSizePerMM(velmora_def::CSizeF& size) const {
    std::lock_guard lock(m_sizeMutex);
    size = m_sizePerMM;
}

// Only classes 3 and 8 are renumbered; other values pass through unchanged and unchecked.
ETemplateType CHolterGlobalParamSingleton::GetTemplateFromAlg(int beatClass) {
    if (beatClass == 3) return TEMPLATE_VE;
    if (beatClass == 8) return TEMPLATE_X;
    return static_cast<ETemplateType>(beatClass);
}

int CHolterGlobalParamSingleton::GetEventTypeFromID(unsigned id) {
    if (id < kFirstEventId || id >= kFirstEventId + std::size(kEventTypes)) return kNoTypeOfId;
    return kEventTypes[id - kFirstEventId];
}

int CHolterGlobalParamSingleton::GetTemplateTypeFromID(unsigned id) {
    if (id < kFirstTemplateId || id >= kFirstTemplateId + kTemplateIds) return kNoTypeOfId;
    return static_cast<int>(id - kFirstTemplateId);
}

ETemplateType CHolterGlobalParamSingleton::GetUserDefTmpFromText(const std::string& name) {
    // The same bounded reading as the user-defined names of the settings store: the digits
    // in the parentheses when there are any, else the first digits after leading non-digits.
    int number = 0;
    if (!CEnvSingleton::CustomNameId(name, number)) number = 0;
    // Tested by subtraction because the sum below could overflow int. A name without a usable
    // number ends up as TEMPLATE_USER_FIRST itself.
    if (number > INT_MAX - TEMPLATE_USER_FIRST) number = 0;  // no number fits the type
    return static_cast<ETemplateType>(TEMPLATE_USER_FIRST + number);
}

// Returns true when the text fits: its length in legacy code page bytes, not characters, is at
// most the limit. Null text or a zero limit gives false.
bool CHolterGlobalParamSingleton::IsCharNumExceed(const char16_t* text, int limit) {
    if (!text || limit == 0) return false;
    const std::string legacy = platform::Utf16ToLegacy(std::u16string_view(text));
    return static_cast<long long>(legacy.size()) <= limit;
}

void CHolterGlobalParamSingleton::GetImageScaleRect(int width, int height, velmora_def::CRect& rect, int alignment) {
    if (width <= 0 || height <= 0) return;
    const int W = rect.right - rect.left;
    const int H = rect.bottom - rect.top;
    // The smaller ratio keeps the whole image inside. A 200 x 100 image in the rectangle
    // 0,0,100,100 gets scale 0.5 and, centred, becomes 0,25,100,75.
    const float scale = std::min(static_cast<float>(W) / static_cast<float>(width),
                                 static_cast<float>(H) / static_cast<float>(height));
    const float w = scale * static_cast<float>(width);
    const float h = scale * static_cast<float>(height);
    float left;
    if (alignment == 0) left = static_cast<float>(rect.left + W / 2) - w / 2.0f;
    else if (alignment == 2) left = static_cast<float>(rect.right) - w;
    else left = static_cast<float>(rect.left);
    const float top = static_cast<float>(rect.top + H / 2) - h / 2.0f;
    rect.left = static_cast<int>(left);
    rect.top = static_cast<int>(top);
    rect.right = static_cast<int>(left + w);
    rect.bottom = static_cast<int>(top + h);
}

void CHolterGlobalParamSingleton::ConvertLineBreakCharacter(std::string& text, bool toStorage) {
    const char first = toStorage ? '\r' : '$';
    const char second = toStorage ? '\n' : '&';
    const char* replacement = toStorage ? "$&" : "\r\n";
    // Both pairs are two characters long, so the text is changed in place and keeps its length; a
    // lone first character stays.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == first && text[i + 1] == second) {
            text[i] = replacement[0];
            text[i + 1] = replacement[1];
            ++i;  // the replaced pair is skipped as a whole
        }
    }
}
