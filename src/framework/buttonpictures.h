#pragma once

#include <QIcon>

// The pictures of the preview's tool-bar buttons, drawn in code so that no image file has to
// travel with the library. QIcon greys them when a button is disabled.
namespace vrexa::framework {

// A figure walking out through a door (close the window).
QIcon doorPicture();
// A printer with paper in and out.
QIcon printerPicture();
// Paging: a triangle pointing left or right, with a bar at its outer end for the first and the
// last page.
QIcon pagingPicture(bool pointsLeft, bool withBar);

}  // namespace vrexa::framework
