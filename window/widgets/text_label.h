#pragma once

#include <QColor>
#include <QStaticText>
#include <QString>
#include <QWidget>

// The height of a line of text as the desktop toolkits of Windows measure it: the face's Windows
// ascent plus descent from its OS/2 table, where that is at least Qt's height. The sample's
// labels and an opened program's listing share it.
struct LineMetrics {
    int ascent;
    int height;
};
LineMetrics WindowsLineMetrics(const QFont& font);

// One line of text with its own text colour and, when opaque, its own background. It sizes itself
// to its text, and it draws in its own colours also while disabled: disabled labels here only
// mean that they take no input.
class TextLabel : public QWidget {
    Q_OBJECT

public:
    TextLabel(QWidget* parent, const QString& name, const QString& text);

    void setText(const QString& text);
    void setTextColor(const QColor& c);
    void setBackground(const QColor& c); // makes the label opaque
    void setAlignment(Qt::Alignment a);

    QString text() const { return text_; }
    QColor textColor() const { return textColor_; }
    QColor background() const { return background_; }
    Qt::Alignment alignment() const { return alignment_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    QString text_;
    // Measured and shaped once per text and font, then reused by every size hint and paint.
    void prepare() const;
    mutable QStaticText laidOut_;
    mutable bool prepared_ = false;
    mutable int advance_ = 0;
    mutable int ascentOffset_ = 0; // from the top of the box to the top of Qt's text line
    mutable int lineHeight_ = 0;
    QColor textColor_{Qt::black};
    QColor background_;
    bool opaque_ = false;
    Qt::Alignment alignment_ = Qt::AlignLeft;
};
