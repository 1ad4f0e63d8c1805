// The plug-in dialogs' text control: a label that paints its own text, wrapped at words and
// cut at its rectangle, with an alignment code, and optionally a red required mark "*" at the
// far right that the text keeps clear of.
#pragma once

#include <QLabel>

class QPainter;

class CMyStatic : public QLabel {
public:
    // Alignment code: bits 0-1 horizontal, bits 2-3 vertical; each 0 near, 1 centre, 2 far (3 is
    // taken as near).
    explicit CMyStatic(bool requiredMark = false, int alignment = 0, QWidget* parent = nullptr);

    bool RequiredMark() const { return requiredMark_; }
    int Alignment() const { return alignment_; }

    // The longest text drawn; the rest of a longer one is not shown.
    static constexpr int kMaxText = 1024;

    // Draws `text` into `rect` as the control does, in the painter's font and `color` (made
    // opaque).
    static void Draw(QPainter& painter, const QRect& rect, const QString& text, bool requiredMark, int alignment,
                     const QColor& color);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool requiredMark_;
    int alignment_;
};
