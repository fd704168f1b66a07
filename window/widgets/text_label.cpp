#include "text_label.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QRawFont>
#include <QtEndian>

// The height of a line of text as the desktop toolkits of Windows measure it: the face's Windows
// ascent plus descent from its OS/2 table. Many faces' typographic metrics, which Qt prefers, are
// smaller, and the listing and the memory view are laid out for this measure.
LineMetrics WindowsLineMetrics(const QFont& font) {
    static QHash<QString, LineMetrics> cache;
    const QString key = font.key();
    if (auto it = cache.constFind(key); it != cache.constEnd()) {
        return *it;
    }
    const QFontMetrics fm(font);
    LineMetrics m{fm.ascent(), fm.height()};
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray os2 = raw.isValid() ? raw.fontTable("OS/2") : QByteArray();
    if (os2.size() >= 78 && raw.unitsPerEm() > 0) {
        const auto* d = reinterpret_cast<const uchar*>(os2.constData());
        const qreal scale = raw.pixelSize() / raw.unitsPerEm();
        const int winAscent = qRound(qFromBigEndian<quint16>(d + 74) * scale);
        const int winDescent = qRound(qFromBigEndian<quint16>(d + 76) * scale);
        if (winAscent > 0 && winAscent + winDescent >= m.height) {
            m = {winAscent, winAscent + winDescent};
        }
    }
    cache.insert(key, m);
    return m;
}

TextLabel::TextLabel(QWidget* parent, const QString& name, const QString& text)
    : QWidget(parent), text_(text) {
    setObjectName(name);
}

void TextLabel::setText(const QString& text) {
    if (text_ == text) {
        return;
    }
    text_ = text;
    prepared_ = false;
    updateGeometry();
    update();
}

void TextLabel::setTextColor(const QColor& c) {
    if (textColor_ == c) {
        return;
    }
    textColor_ = c;
    update();
}

void TextLabel::setBackground(const QColor& c) {
    if (opaque_ && background_ == c) {
        return;
    }
    opaque_ = true;
    background_ = c;
    update();
}

void TextLabel::setAlignment(Qt::Alignment a) {
    alignment_ = a;
    update();
}

void TextLabel::prepare() const {
    if (prepared_) {
        return;
    }
    const QFontMetrics fm(font());
    const LineMetrics m = WindowsLineMetrics(font());
    advance_ = fm.horizontalAdvance(text_);
    lineHeight_ = m.height;
    ascentOffset_ = m.ascent - fm.ascent();
    laidOut_.setText(text_);
    laidOut_.setTextFormat(Qt::PlainText);
    laidOut_.prepare(QTransform(), font());
    prepared_ = true;
}

QSize TextLabel::sizeHint() const {
    prepare();
    return QSize(advance_, lineHeight_);
}

void TextLabel::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        prepared_ = false;
        updateGeometry();
    }
    QWidget::changeEvent(event);
}

void TextLabel::paintEvent(QPaintEvent*) {
    prepare();
    QPainter p(this);
    if (opaque_) {
        p.fillRect(rect(), background_);
    }
    int x = 0;
    if (alignment_ & Qt::AlignRight) {
        x = width() - advance_;
    } else if (alignment_ & Qt::AlignHCenter) {
        x = (width() - advance_) / 2;
    }
    p.setFont(font());
    p.setPen(textColor_);
    // The baseline sits one Windows ascent below the top, as the line's height was measured.
    p.drawStaticText(QPoint(x, ascentOffset_), laidOut_);
}
