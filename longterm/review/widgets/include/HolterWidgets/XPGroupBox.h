// CXPGroupBox: a group box with rounded corners, its own caption font, colours and alignment.
// Frame style (0): a rounded frame with the caption cut into its top line; box style (any
// other): a filled rounded box with a caption band. Every setter returns the box and redraws it.
// The caption font is built from a font description taken from the widget's font when the box
// is made.
#pragma once

#include <GdiTypes.h>
#include <HolterWidgets/HolterWidgetsExport.h>

#include <QGroupBox>
#include <QString>

#include <memory>

namespace platform::ui {
struct LogFont;
}

enum XPGroupBoxStyle : int {
    XPGB_FRAME = 0,
    XPGB_WINDOW = 1,
};

class HOLTERWIDGETS_EXPORT CXPGroupBox : public QGroupBox {
    Q_OBJECT

public:
    explicit CXPGroupBox(QWidget* parent = nullptr);
    ~CXPGroupBox() override;

    virtual CXPGroupBox& SetBorderColor(COLORREF colour);
    virtual CXPGroupBox& SetCatptionTextColor(COLORREF colour);
    virtual CXPGroupBox& SetBackgroundColor(COLORREF caption, COLORREF body);
    virtual CXPGroupBox& SetBackgroundColor(COLORREF colour);
    virtual CXPGroupBox& SetXPGroupStyle(XPGroupBoxStyle style);
    // Caption = one space + text + one space.
    virtual CXPGroupBox& SetText(const QString& text);
    virtual CXPGroupBox& SetFontBold(int bold);  // weight 700 or 400
    // The character set has no meaning here and is ignored.
    virtual CXPGroupBox& SetFontName(const QString& face, unsigned char charSet = 1);
    virtual CXPGroupBox& SetFontUnderline(int underline);
    virtual CXPGroupBox& SetFontItalic(int italic);
    virtual CXPGroupBox& SetFontSize(int points);
    // The caption font at `points` in the face "微软雅黑" with the current weight; the font
    // description stays as it is.
    virtual CXPGroupBox& SetFontSizeByPoint(int points);
    virtual CXPGroupBox& SetFont(const platform::ui::LogFont& font);
    // 1 centre, 2 right, anything else left.
    virtual CXPGroupBox& SetAlignment(uint32_t alignment);

    // Rebuilds the caption font from the description.
    void ReconstructFont();
    // Redraws the box and the part of its parent under it.
    void UpdateSurface();

    int GetAlignment() const;
    int GetXPGroupStyle() const;
    QString GetCaption() const;
    COLORREF GetBorderColor() const;
    const platform::ui::LogFont& GetCaptionFont() const;

    // The caption as the next paint draws it: its width in the caption font and the width the
    // box leaves it (the box less its frame and, unless centred, the caption's inset); both 0
    // without a caption.
    struct CaptionFit {
        int width = 0;
        int room = 0;
    };
    CaptionFit MeasureCaption() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};
