/*
 * Builds the picture panel that the picture pages share, plus their file requests. AddPictureView
 * returns the label that ShowPicture later fills, and a request with no start folder opens in the
 * program's folder.
 */
#include "tester/pages/status-print/picture_view.h"

#include "tester/page_form.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPixmap>

namespace picturePages {

QLabel* AddPictureView(PageForm& f)
{
    QLabel* image = nullptr;
    f.scroll("pnlImage", [&] {
        image = f.label("Image", QString());
        image->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        f.stretch();
    });
    return image;
}

void ShowPicture(QLabel* image, const QImage& picture)
{
    // A null image gets an empty pixmap, which also clears any picture shown before.
    image->setPixmap(picture.isNull() ? QPixmap() : QPixmap::fromImage(picture));
}

dialogs::FileRequest ProgramFolderRequest(const QString& filter, const QString& start)
{
    return {QString(), start.isEmpty() ? QCoreApplication::applicationDirPath() : start, filter, QString()};
}

dialogs::FileRequest BitmapRequest(const QString& start)
{
    return ProgramFolderRequest(QStringLiteral("Bitmaps (*.bmp)"), start);
}

} // namespace picturePages
