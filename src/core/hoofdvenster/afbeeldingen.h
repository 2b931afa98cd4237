#pragma once
// The pictures of the main window, the copyrights and the about box, drawn
// in code so the program carries no image files.

#include <QPixmap>
#include <QSize>

namespace hfd {

// The product logo: the family name with the product name below it.
QPixmap productLogo(const QSize &size);
// A plain picture with one line of text, for the copyrights and about box.
QPixmap textPicture(const QSize &size, const QString &text);

} // namespace hfd
