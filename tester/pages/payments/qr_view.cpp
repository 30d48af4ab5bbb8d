/*
 * Turns a text into a QR bitmap and shows it. encodeQr picks the character set, has the encoder
 * build the module matrix and copies it pixel by pixel into an image, turning encoder exceptions
 * into UserError. QrView keeps that image and, on each paint, fills itself white and draws the
 * image at the rectangle qrTarget computes, scaled to the widget's shorter side.
 */
#include "tester/pages/payments/qr_view.h"

#include "common/errors.h"

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/CharacterSet.h>
#include <ZXing/MultiFormatWriter.h>

#include <QPainter>

#include <algorithm>
#include <exception>
#include <string>

namespace {

constexpr int kQuietZone = 2;

// Why the encoder refused the link, in the user's words: the encoder gives its reasons in English.
QString refusalText(const std::string& reason)
{
    if (reason.starts_with("Data too big")) // also "... for requested version"
        return QStringLiteral("ссылка слишком длинная");
    if (reason == "Found empty contents")
        return QStringLiteral("пустая ссылка");
    return QStringLiteral("ошибка кодирования");
}

} // namespace

QImage encodeQr(const QString& text)
{
    ZXing::MultiFormatWriter writer(ZXing::BarcodeFormat::QRCode);
    writer.setMargin(kQuietZone);
    // The encoder's default character set is ISO-8859-1 without an ECI header; it refuses
    // anything outside it.
    const bool latin1 = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x100; });
    if (!latin1)
        writer.setEncoding(ZXing::CharacterSet::UTF8);
    ZXing::BitMatrix matrix;
    try {
        // Zero width and height let the encoder choose the smallest size, one pixel per module.
        matrix = writer.encode(text.toStdString(), 0, 0);
    } catch (const std::exception& e) {
        throw UserError(QStringLiteral("Не удалось построить QR-код: %1").arg(refusalText(e.what())));
    }
    QImage image(matrix.width(), matrix.height(), QImage::Format_RGB32);
    for (int y = 0; y < matrix.height(); ++y)
        for (int x = 0; x < matrix.width(); ++x)
            image.setPixel(x, y, matrix.get(x, y) ? 0x000000u : 0xFFFFFFu);
    return image;
}

QRect qrTarget(QSize area, QSize bitmap)
{
    // An empty bitmap would cause a division by zero below, so it gets an empty rectangle.
    if (bitmap.isEmpty())
        return {};
    // Example: for an area of 300x200 and a bitmap of 25x25, the area is wider than it is high, so
    // the scale is 200/25 = 8 and the target is 200x200 at the top-left.
    const double scale =
        area.width() < area.height() ? double(area.width()) / bitmap.width() : double(area.height()) / bitmap.height();
    return QRect(0, 0, int(bitmap.width() * scale), int(bitmap.height() * scale));
}

QrView::QrView(QWidget* parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void QrView::setImage(const QImage& image)
{
    image_ = image;
    update();
}

void QrView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // WA_OpaquePaintEvent stops Qt from clearing the background, so this fill is what covers the
    // area around the code and any earlier picture.
    painter.fillRect(rect(), Qt::white);
    if (!image_.isNull())
        painter.drawImage(qrTarget(size(), image_.size()), image_); // modules stay sharp: no smoothing
}
