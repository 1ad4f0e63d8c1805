// Display parameters of the long-term user interface: the screen's pixels per millimetre,
// and small helpers: beat class and menu command ids to template and event types, the type
// of a user-defined template from its name, the byte length of a text in the legacy code
// page, fitting an image into a rectangle, and the "$&" coding of line breaks in ini values.
#pragma once

#include <HolterBase/Export.h>
#include <HolterBase/Globe.h>
#include <HolterBase/Kinds.h>

#include <mutex>
#include <string>

namespace velmora_def {

// A size in device pixels per millimetre, horizontal and vertical.
struct CSizeF {
    double cx = 0.0;
    double cy = 0.0;
};

// A rectangle in device pixels (right and bottom exclusive).
struct CRect {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

}  // namespace velmora_def

class HOLTERBASE_EXPORT CHolterGlobalParamSingleton {
public:
    // GetDeviceCaps indexes of the logical pixels per inch.
    static constexpr int kLogPixelsX = 88;
    static constexpr int kLogPixelsY = 90;

    // The instance, created on first use.
    static CHolterGlobalParamSingleton* GetInstance();
    // Deletes the instance; a later GetInstance makes a new one.
    static void ReleaseObject();

    // Pixels per millimetre of a device (any device context with GetDeviceCaps, such as
    // platform::ui::DeviceContext); a null device gives 0 and 0, and leaves the stored values.
    template <typename DeviceContext>
    void SetSizePerMM(const DeviceContext* dc) {
        if (dc) SetSizePerMMFromDpi(dc->GetDeviceCaps(kLogPixelsX), dc->GetDeviceCaps(kLogPixelsY));
    }
    template <typename DeviceContext>
    velmora_def::CSizeF GetSizePerMM(const DeviceContext* dc) const {
        if (!dc) return {};
        return SizePerMMFromDpi(dc->GetDeviceCaps(kLogPixelsX), dc->GetDeviceCaps(kLogPixelsY));
    }
    void GetSizePerMM(velmora_def::CSizeF& size) const;
    void SetSizePerMMFromDpi(int dpiX, int dpiY);
    static velmora_def::CSizeF SizePerMMFromDpi(int dpiX, int dpiY);

    // The template type of the analysis' beat class: 3 gives 6, 8 gives 3, others unchanged.
    ETemplateType GetTemplateFromAlg(int beatClass);
    // The answer of the two id maps below for an id outside their range.
    static constexpr int kNoTypeOfId = -1;
    // Menu ids 36201..36246 to event types; kNoTypeOfId (-1) for other ids.
    int GetEventTypeFromID(unsigned id);
    // Menu ids 35001..35018 to template types 0..17; kNoTypeOfId (-1) for other ids.
    int GetTemplateTypeFromID(unsigned id);
    // 18 plus the number in a user-defined template name ("U3" 21, "Fast run(U12)" 30);
    // 18 when the name holds no number that can be read.
    static ETemplateType GetUserDefTmpFromText(const std::string& name);
    // Whether the text fits into `limit` bytes in the legacy code page; false for a null text
    // or a limit of 0.
    bool IsCharNumExceed(const char16_t* text, int limit);

    // Fits an image of width x height into `rect`, keeping its proportions: alignment 0
    // centres, 2 aligns right, others align left; vertically always centred. An empty image
    // leaves the rectangle as it is.
    static void GetImageScaleRect(int width, int height, velmora_def::CRect& rect, int alignment);
    // The same for any image with width() and height().
    template <typename Image>
    static void GetImageScaleRect(const Image& image, velmora_def::CRect& rect, int alignment) {
        GetImageScaleRect(static_cast<int>(image.width()), static_cast<int>(image.height()), rect, alignment);
    }

    // To storage: each CR LF becomes "$&"; from storage: each "$&" becomes CR LF.
    static void ConvertLineBreakCharacter(std::string& text, bool toStorage);

    static CHolterGlobalParamSingleton* m_pHGP;
    // Guards the creation; lives as long as the library.
    static CCriticalSection* m_pCriticalSection;

private:
    CHolterGlobalParamSingleton() = default;
    mutable std::mutex m_sizeMutex;
    velmora_def::CSizeF m_sizePerMM;
};
