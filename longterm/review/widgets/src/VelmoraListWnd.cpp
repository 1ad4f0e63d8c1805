// The drop-down choice list and the right-aligned label.
#include <HolterWidgets/VelmoraListWnd.h>

#include <platform/ui/DeviceContext.h>
#include <platform/ui/HostWindow.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>
#include <string>

// Runs a borderless pop-up list of choices with tick boxes, placed above an anchor rectangle, and
// paints a right-aligned label. AddChoice and SetListRect only store data; UpdateSizeAndPosition
// turns it into rows and window geometry, so it has to run after them. Presses and keys aimed at
// the list pass through eventFilter, and a press on a row goes to ClickRow, which moves the tick,
// tells the owner and closes. HideDropDown copies the ticks from the rows back into choices_.
CVelmoraListWnd::CVelmoraListWnd(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint), list_(new QListWidget(this)) {
    list_->setObjectName(QStringLiteral("1001"));
    list_->setFrameShape(QFrame::Box);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    list_->viewport()->installEventFilter(this);
    list_->installEventFilter(this);
    focusWatch_ = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusMoved(now); });
    UpdateSizeAndPosition();
}

// The focus moves while the base class tears the window down; by then this part is gone.
CVelmoraListWnd::~CVelmoraListWnd() { disconnect(focusWatch_); }

void CVelmoraListWnd::AddChoice(const QString& text, int checked) { choices_.push_back(Choice{checked != 0, text}); }

void CVelmoraListWnd::SetListRect(const QRect& anchor) { anchor_ = anchor; }

void CVelmoraListWnd::SetParentHWnd(QWidget* owner) { owner_ = owner; }

// Rows and choices are cleared together because HideDropDown pairs them by index; the window keeps
// its size until the next UpdateSizeAndPosition.
void CVelmoraListWnd::DestroyChoices() {
    choices_.clear();
    list_->clear();
}

void CVelmoraListWnd::UpdateSizeAndPosition() {
    // Measured with the font and style the list is shown with.
    ensurePolished();
    list_->ensurePolished();
    list_->clear();
    int textWidth = 0;
    for (const Choice& choice : choices_) {
        auto* row = new QListWidgetItem(choice.text, list_);
        // ItemIsUserCheckable is left out so that Qt does not toggle the box itself and ClickRow
        // decides where the tick goes.
        row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        row->setCheckState(choice.checked ? Qt::Checked : Qt::Unchecked);
        textWidth = std::max(textWidth, list_->fontMetrics().horizontalAdvance(choice.text));
    }
    const int border = list_->frameWidth();
    // The bottom edge of the last row as laid out (one past its last pixel line), so that the
    // list shows every row whole and nothing below it.
    int last = 0;
    if (list_->count() > 0) {
        // visualItemRect is relative to the scrolled viewport and Qt delays item layout, so both
        // calls must come before the last row is measured.
        list_->scrollToTop();
        list_->doItemsLayout();
        const QRect bounds = list_->visualItemRect(list_->item(list_->count() - 1));
        last = bounds.y() + bounds.height();
    }
    // The text starts right of the tick box.
    const int label = style()->pixelMetric(QStyle::PM_IndicatorWidth) + 2 * style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing) + 4;
    const int height = last + 2 * border;
    const int width = std::max(anchor_.width(), textWidth + 2 * border + label);
    // The lower edge meets the anchor's top: three rows of 20 pixels with a 1-pixel frame give
    // height 62, and an anchor top of 200 gives y = 138. The anchor is in the parent's
    // coordinates, or in screen coordinates without a parent.
    QPoint topLeft(anchor_.left(), anchor_.top() - height);
    if (parentWidget()) topLeft = parentWidget()->mapToGlobal(topLeft);
    setGeometry(QRect(topLeft, QSize(width, height)));
    list_->setGeometry(0, 0, width, height);
}

void CVelmoraListWnd::HideDropDown() {
    // Both counts bound the loop because choices added since the last rebuild have no row yet.
    for (int row = 0; row < list_->count() && row < static_cast<int>(choices_.size()); ++row)
        choices_[row].checked = list_->item(row)->checkState() == Qt::Checked;
    hide();
}

void CVelmoraListWnd::ClickRow(int row, bool onBox) {
    if (row < 0 || row >= list_->count()) return;
    QListWidgetItem* clicked = list_->item(row);
    // A press on a ticked box clears it and leaves no row ticked; a press on the text of a ticked
    // row keeps its tick.
    const bool tick = !(onBox && clicked->checkState() == Qt::Checked);
    for (int other = 0; other < list_->count(); ++other) list_->item(other)->setCheckState(Qt::Unchecked);
    clicked->setCheckState(tick ? Qt::Checked : Qt::Unchecked);
    list_->clearSelection();
    list_->setCurrentItem(clicked);
    clicked->setSelected(true);
    const std::wstring text = clicked->text().left(255).toStdWString();
    // The index goes out one lower: row 3 is sent as 2, row 0 as -1 in unsigned form. The text
    // pointer refers to a local string, so a receiver that needs the text after ClickRow returns
    // must copy it.
    if (owner_)
        platform::ui::SendWindowMessage(owner_, WM_VELMORA_LIST_CHOICE, static_cast<uintptr_t>(intptr_t(row) - 1),
                                        reinterpret_cast<intptr_t>(text.c_str()));
    HideDropDown();
}

bool CVelmoraListWnd::eventFilter(QObject* watched, QEvent* event) {
    if (watched == list_->viewport() && event->type() == QEvent::MouseButtonPress) {
        const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
        QListWidgetItem* row = list_->itemAt(pos);
        if (row) {
            const QRect rect = list_->visualItemRect(row);
            // With the row at x = 0, a 13-pixel box and a spacing of 6, presses at x 0 to 18 count
            // as on the box.
            const bool onBox = pos.x() < rect.left() + style()->pixelMetric(QStyle::PM_IndicatorWidth) +
                                             style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
            ClickRow(list_->row(row), onBox);
        }
        return true;
    }
    if (watched == list_ && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            HideDropDown();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CVelmoraListWnd::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Escape) {
        HideDropDown();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Runs on focus changes anywhere in the application, hence the visibility test. Passing the focus
// to the list raises the signal again, and that second call leaves the window open because the
// list is a descendant. A null widget means the application has lost the focus, which closes the
// list.
void CVelmoraListWnd::FocusMoved(QWidget* now) {
    if (!isVisible()) return;
    if (now == this) {
        list_->setFocus();  // the focus goes on to the list
        return;
    }
    if (!now || !isAncestorOf(now)) HideDropDown();
}

// ---------------------------------------------------------------- label

CVelmoraStatic::CVelmoraStatic(QWidget* parent) : QWidget(parent) {
    if (parent) setFont(parent->font());
}

CVelmoraStatic::~CVelmoraStatic() = default;

void CVelmoraStatic::SetText(const QString& text) {
    text_ = text;
    setAccessibleName(text);  // painted, not the label's own text
    update();
}

void CVelmoraStatic::EnableAutoUnderLine(int autoUnderline) {
    autoUnderline_ = autoUnderline;
    if (autoUnderline) {
        savedUnderline_ = underline_;
        underline_ = 0;
    } else {
        underline_ = savedUnderline_;
    }
}

void CVelmoraStatic::paintEvent(QPaintEvent*) {
    platform::ui::DeviceContext dc(this);
    if (!dc.IsValid()) return;
    dc.SetTextColor(textColour_);
    dc.SetBkMode(platform::ui::TRANSPARENT);
    RECT client{0, 0, width(), height()};
    dc.FillSolidRect(client, backgroundColour_);
    // The title is stored in text_, so a later change of title does not show until SetText is
    // given an empty text again.
    if (text_.isEmpty()) text_ = windowTitle();
    if (text_.isEmpty()) return;
    platform::ui::LogFont description;
    // A pixel size of 14 gives -14; Qt reports -1 for a font set in points, which then takes the
    // point conversion.
    description.Height = font().pixelSize() > 0 ? -font().pixelSize()
                                                : platform::ui::FontHeightForPoints(font().pointSizeF(), logicalDpiY());
    description.Weight = font().weight();
    description.Face = font().family();
    dc.SelectFont(description);
    dc.DrawText(text_, client, platform::ui::DT_SINGLELINE | platform::ui::DT_VCENTER | platform::ui::DT_RIGHT);
}
