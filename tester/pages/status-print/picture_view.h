#pragma once
// What the picture and barcode pages share: the picture shown top-left and unscaled in a
// scrolling panel ("pnlImage"), and the file dialogs that start in the program's folder.

#include "common/dialogs.h"

#include <QString>

class PageForm;
class QImage;
class QLabel;

namespace picturePages {

// The panel with the picture label "Image" in it; the panel takes the stretch of its box.
QLabel* AddPictureView(PageForm& f);
// Shows the picture (nothing for a null one).
void ShowPicture(QLabel* image, const QImage& picture);
// A file of the filter (any file when it is empty), starting at `start` or, when it is empty, in
// the program's folder.
dialogs::FileRequest ProgramFolderRequest(const QString& filter = {}, const QString& start = {});
// "Bitmaps (*.bmp)" the same way.
dialogs::FileRequest BitmapRequest(const QString& start = {});

} // namespace picturePages
