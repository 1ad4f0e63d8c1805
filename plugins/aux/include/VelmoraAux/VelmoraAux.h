// The plug-ins' helper for message boxes and the print preview in the user's language.
//
// Message boxes: a stored title and button texts (per answer id 1 OK ... 9 Help) are put on every
// box shown through CVelmoraAux::AfxMessageBox; an empty entry keeps the box's own text. The
// texts stay stored for later boxes.
//
// Print preview: the mode and captions set here shape the next preview the plug-ins' print host
// shows (NextPreview). Mode 0 shows the caption table on the preview's buttons; any other mode
// shows the library's own image tool bar with tool tips instead.
//
// Everything is process-wide and belongs to the user-interface thread.
#pragma once

#include <VelmoraAux/VelmoraAuxExport.h>

#include <QString>

#include <array>
#include <stdint.h>
#include <uchar.h>

// Commands of the preview's buttons.
inline constexpr unsigned kPreviewClose = 0xE300;
inline constexpr unsigned kPreviewNumPage = 0xE301;
inline constexpr unsigned kPreviewNext = 0xE302;
inline constexpr unsigned kPreviewPrev = 0xE303;
inline constexpr unsigned kPreviewPrint = 0xE304;
inline constexpr unsigned kPreviewZoomIn = 0xE305;
inline constexpr unsigned kPreviewZoomOut = 0xE306;

// What the next preview shows.
struct VelmoraPreviewShape {
    int mode = 1;
    struct Caption {
        unsigned command;
        QString text;
    };
    // Print, Next, Prev, one/two pages, Zoom in, Zoom out, Close (in this order).
    std::array<Caption, 7> captions;
    // The page-count button's text while one page, and while two pages are shown.
    QString onePage;
    QString twoPages;
    // Tool tips of the image tool bar (modes other than 0), per caption entry; empty: none.
    std::array<QString, 7> toolTips;
};

class VELMORAAUX_EXPORT CVelmoraAux {
public:
    CVelmoraAux() = default;
    CVelmoraAux(const CVelmoraAux&) = default;
    CVelmoraAux& operator=(const CVelmoraAux&) = default;
    virtual ~CVelmoraAux();

    // Stores the caption of later boxes; an empty title keeps the box's own caption. 1.
    static int SetTitle(const wchar_t* title);
    // Stores the text of button `id` (0 to 9) of later boxes; 0 and nothing stored for another id.
    static int SetButtonText(int id, const wchar_t* text);
    // Shows the kit's message box over the active window with the stored caption and button texts
    // (MFC type word: buttons in the low nibble, icon in the next); returns the answer id. The help
    // id is accepted and not used.
    static int AfxMessageBox(const wchar_t* text, unsigned type = 0, unsigned helpId = 0);
    // The same with a text of the library's string table (an unknown id shows an empty text).
    static int AfxMessageBox(unsigned stringId, unsigned type = 0, unsigned helpId = 0);

    // Caption of preview entry `index` (0 to 6); for the one/two-pages entry `text` and `text2`
    // become the page button's one-page and two-page texts. 0 without change for another index.
    static int PrintPreview_SetButtonText(int index, const wchar_t* text, const wchar_t* text2);
    // Prepares the next preview: stores the mode; when no one/two-pages caption was set the page
    // button reads "pa&ge 1" and "pa&ge 2". Returns 1.
    static int PrintPreview_ChangeToolBar(int mode);

    // What the next preview shows (read by the print host).
    static VelmoraPreviewShape NextPreview();
};

// C entries, for callers that hold UTF-16 texts (zero-terminated; null reads as empty).
VELMORAAUX_C_EXPORT int32_t VelmoraAuxSetTitle(const char16_t* title);
VELMORAAUX_C_EXPORT int32_t VelmoraAuxSetButtonText(int32_t id, const char16_t* text);
VELMORAAUX_C_EXPORT int32_t VelmoraAuxMessageBox(const char16_t* text, uint32_t type, uint32_t helpId);
VELMORAAUX_C_EXPORT int32_t VelmoraAuxPreviewSetButtonText(int32_t index, const char16_t* text, const char16_t* text2);
VELMORAAUX_C_EXPORT int32_t VelmoraAuxPreviewChangeToolBar(int32_t mode);
