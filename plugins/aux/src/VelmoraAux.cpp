// Process-wide message-box and preview settings, and the boxes shown with them.
#include <VelmoraAux/VelmoraAux.h>

#include <platform/ui/MessageBox.h>

#include <QApplication>
#include <QWidget>

namespace {

// The page button's captions until a caller sets its own.
constexpr const char* kNumPagePlaceholder = "NumPage_Init";
constexpr const char* kOnePageDefault = "pa&ge 1";
constexpr const char* kTwoPagesDefault = "pa&ge 2";

// One text holds two parts separated by a line break; the tool tips use only the second.
struct LibraryString {
    unsigned id;
    const char* text;
};
// The library's own strings: status text and tool tip of the image tool bar's commands.
constexpr LibraryString kStrings[] = {
    {58112, "Close\nClose"}, {58114, "Next\nNext"},       {58115, "Previous\nPrevious"},
    {58116, "Print\nPrint"}, {58117, "Zoom in\nZoom in"}, {58118, "Zoom out\nZoom out"},
};

// An id outside the table gives an empty string, which callers use as "no text" instead of an
// error.
QString LibraryText(unsigned id)
{
    for (const LibraryString& s : kStrings) {
        if (s.id == id) return QString::fromLatin1(s.text);
    }
    return {};
}

// All state behind both the class and the C entries. It is never reset, so a value applies until
// it is set again.
struct Settings {
    QString title;
    // Indexed by answer id, so slot 0 can be stored but ShowBox never passes it on.
    std::array<QString, 10> buttons;
    // Built by a lambda run once, so that the captions and tool tips are in place before the first
    // caller changes anything.
    VelmoraPreviewShape preview = [] {
        VelmoraPreviewShape p;
        p.mode = 1;
        // The position is the index callers pass to PrintPreview_SetButtonText. The tool tip ids
        // below follow the same order, and PrintPreview_ChangeToolBar expects the page entry at
        // index 3, so all three have to change together.
        p.captions = {{{kPreviewPrint, QStringLiteral("&Print")},
                       {kPreviewNext, QStringLiteral("&Next")},
                       {kPreviewPrev, QStringLiteral("Pre&v")},
                       {kPreviewNumPage, QString::fromLatin1(kNumPagePlaceholder)},
                       {kPreviewZoomIn, QStringLiteral("Zoom &In")},
                       {kPreviewZoomOut, QStringLiteral("Zoom &out")},
                       {kPreviewClose, QStringLiteral("&Close")}}};
        // Tool tips of the image tool bar: the second half of each command string.
        const unsigned tipIds[7] = {58116, 58114, 58115, 0, 58117, 58118, 58112};
        // The ids are the preview commands in decimal, for example 58116 is 0xE304, Print. Its
        // string "Print\nPrint" gives the tip "Print". The page entry has id 0, which is not in
        // the table, so its tip stays empty.
        for (int i = 0; i < 7; ++i)
            p.toolTips[i] = LibraryText(tipIds[i]).section(QLatin1Char('\n'), 1);
        return p;
    }();
};

// Created on first use, so it is ready even for a call made during static initialisation. The
// reference lets setters change it in place, without a lock.
Settings& State()
{
    static Settings settings;
    return settings;
}

// Null becomes an empty string, so passing null to a setter clears the stored text.
QString FromWide(const wchar_t* text)
{
    return text ? QString::fromWCharArray(text) : QString();
}
// Separate from FromWide because wchar_t is not 16 bits wide on every platform.
QString FromUtf16(const char16_t* text)
{
    return text ? QString::fromUtf16(text) : QString();
}

// Both AfxMessageBox forms and the C entry end here. The settings are read at the time of the
// call, so a change affects the next box and not one already open.
int ShowBox(const QString& text, unsigned type)
{
    platform::ui::MessageBoxRequest request;
    // Null when no window of the application is active; the box then has no owner.
    request.owner = QApplication::activeWindow();
    request.text = text;
    request.caption = State().title;
    request.type = type;
    // Ids 1 to 9 are button ids; a text stored for 0 has no button.
    for (int id = 1; id < 10; ++id)
        request.buttonTexts[static_cast<std::size_t>(id)] = State().buttons[id];
    return platform::ui::MessageBox(request);
}

int SetPreviewCaption(int index, const QString& text, const QString& text2)
{
    if (index < 0 || index > 6) return 0;
    VelmoraPreviewShape& p = State().preview;
    p.captions[static_cast<std::size_t>(index)].text = text;
    // The page entry is recognised by its command, not its position. Setting it to "One" and "Two"
    // stores "One" as both caption and one-page text, and "Two" for two pages. For the other
    // entries `text2` is ignored.
    if (p.captions[static_cast<std::size_t>(index)].command == kPreviewNumPage) {
        p.onePage = text;
        p.twoPages = text2;
    }
    return 1;
}

}  // namespace

CVelmoraAux::~CVelmoraAux() = default;

int CVelmoraAux::SetTitle(const wchar_t* title)
{
    State().title = FromWide(title);
    return 1;
}

int CVelmoraAux::SetButtonText(int id, const wchar_t* text)
{
    // Keeps the index inside the ten slots: 10 returns 0 and leaves the stored texts as they were.
    if (id < 0 || id > 9) return 0;
    State().buttons[static_cast<std::size_t>(id)] = FromWide(text);
    return 1;
}

int CVelmoraAux::AfxMessageBox(const wchar_t* text, unsigned type, unsigned)
{
    return ShowBox(FromWide(text), type);
}

int CVelmoraAux::AfxMessageBox(unsigned stringId, unsigned type, unsigned)
{
    // The whole table entry is shown, so 58116 gives a box with "Print" on two lines.
    return ShowBox(LibraryText(stringId), type);
}

int CVelmoraAux::PrintPreview_SetButtonText(int index, const wchar_t* text, const wchar_t* text2)
{
    return SetPreviewCaption(index, FromWide(text), FromWide(text2));
}

int CVelmoraAux::PrintPreview_ChangeToolBar(int mode)
{
    VelmoraPreviewShape& p = State().preview;
    p.mode = mode;
    // The placeholder still being there means that no caption was set. An empty caption counts as
    // set and keeps the defaults away. The placeholder itself stays, so repeated calls give the
    // same result.
    if (p.captions[3].text == QLatin1String(kNumPagePlaceholder)) {
        p.onePage = QString::fromLatin1(kOnePageDefault);
        p.twoPages = QString::fromLatin1(kTwoPagesDefault);
    }
    return 1;
}

VelmoraPreviewShape CVelmoraAux::NextPreview()
{
    // Returns a copy, so later setter calls do not alter a preview that has already fetched its
    // shape.
    return State().preview;
}

int32_t VelmoraAuxSetTitle(const char16_t* title)
{
    // Writes the same state as CVelmoraAux::SetTitle, so C and C++ callers override each other.
    State().title = FromUtf16(title);
    return 1;
}

int32_t VelmoraAuxSetButtonText(int32_t id, const char16_t* text)
{
    if (id < 0 || id > 9) return 0;
    State().buttons[static_cast<std::size_t>(id)] = FromUtf16(text);
    return 1;
}

int32_t VelmoraAuxMessageBox(const char16_t* text, uint32_t type, uint32_t)
{
    // Goes straight to ShowBox, because the class method takes wchar_t text.
    return ShowBox(FromUtf16(text), type);
}

int32_t VelmoraAuxPreviewSetButtonText(int32_t index, const char16_t* text, const char16_t* text2)
{
    return SetPreviewCaption(index, FromUtf16(text), FromUtf16(text2));
}

int32_t VelmoraAuxPreviewChangeToolBar(int32_t mode)
{
    // No text is involved, so the class method can be used as it is.
    return CVelmoraAux::PrintPreview_ChangeToolBar(mode);
}
