#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

// A rectangular panel: an optional raised bevel, an optional single-line border, a background
// of its own or its parent's, and a caption centred in it.
class Panel : public QWidget {
    Q_OBJECT

public:
    explicit Panel(QWidget* parent, const QString& name);

    void setBevel(int width);               // raised bevel; 0 for none
    void setSingleBorder(bool on);          // a one-pixel line around everything
    void setBorderWidth(int width);         // blank space inside the bevel
    void setOwnBackground(const QColor& c); // paint this instead of the parent's background
    void setCaption(const QString& text);
    void setCaptionColor(const QColor& c);

    QString caption() const { return caption_; }
    QColor background() const { return background_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void updateMargins();

    int bevel_ = 1;
    bool singleBorder_ = false;
    int borderWidth_ = 0;
    bool ownBackground_ = false;
    QColor background_;
    QString caption_;
    QColor captionColor_;
};
