#pragma once
// The program's icon, a gold feather on a navy disc with a gold rim. It is
// drawn in code at whatever pixel size is asked for; there is no image file.
#include <QIcon>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <array>

namespace coinlark::tray {

// Width of the disc's gold rim, in pixels, at every size.
inline constexpr int RIM_WIDTH = 2;

// Where the parts of the icon lie at one size, in real-valued pixel
// coordinates (origin top-left, y down). Drawing and tests share it.
struct IconGeometry {
  QRectF disc_box;              // (2, 2)-(size-2, size-2): the rim's outer edge
  QLineF shaft;                 // shaft top -> shaft bottom
  int shaft_width = 0;          // max(2, size / 24)
  std::array<QLineF, 5> barbs;  // root on the shaft -> tip, top barb first
  int barb_width = 0;           // max(1, size / 40)
};

IconGeometry icon_geometry(int size);

// A size x size transparent image (premultiplied ARGB32) with the icon drawn
// antialiased; a null image when size is not positive.
QImage make_icon_image(int size = 64);

// The icon drawn afresh at 16, 24, 32, 48, 64, 128 and 256 pixels, so every
// screen scale picks a drawing near its own size instead of an enlarged one.
QIcon make_app_icon();

}  // namespace coinlark::tray
