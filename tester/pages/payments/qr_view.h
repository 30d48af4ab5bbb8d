#pragma once
// The payment link as a QR code: the encoder (one pixel per module, a quiet zone of two modules,
// error correction L, the encoding mode chosen by the encoder) and the area that shows it. The
// area keeps its picture and draws it again whenever it is painted, scaled to its size.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

// The QR code of the text: black modules on white, one pixel each, the quiet zone included.
// Text in ISO-8859-1 is encoded as such; other text as UTF-8 (with its ECI header). Raises
// UserError, with the reason in Russian, when the encoder refuses the text (empty, too long).
QImage encodeQr(const QString& text);

// Where a bitmap is drawn in an area: from the top-left corner, scaled by the width when the
// area is narrower than it is high and by the height otherwise, truncated to whole pixels.
QRect qrTarget(QSize area, QSize bitmap);

class QrView : public QWidget {
    Q_OBJECT
public:
    explicit QrView(QWidget* parent = nullptr);

    // The picture shown from now on (a null image: only the white area).
    void setImage(const QImage& image);
    const QImage& image() const { return image_; }

    QSize sizeHint() const override { return {200, 200}; }
    QSize minimumSizeHint() const override { return {80, 80}; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QImage image_;
};
