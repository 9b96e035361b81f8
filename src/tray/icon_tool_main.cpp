// Build-time tool: writes the drawn icon as PNG files for the desktop's icon
// theme (hicolor), and checks such a tree after installation; and writes and
// checks the Windows icon file (.ico) that coinlark.exe and its setup program
// carry. The images come from make_icon_image at each size, never from a
// scaled copy, so every size is as sharp as the program's own window icon.
//
//   coinlark_icon_tool write DIR       DIR/<N>x<N>/apps/coinlark.png for each size
//   coinlark_icon_tool check DIR       exit 1 and say why unless DIR holds exactly
//                                      those files, each N x N, drawn as the
//                                      program draws it, transparent outside the disc
//   coinlark_icon_tool write-ico FILE  one .ico with an image at each size
//   coinlark_icon_tool check-ico FILE  exit 1 and say why unless FILE, read by
//                                      Qt's own ICO reader, holds exactly those
//                                      images, drawn as the program draws them
//
// The cross build for Windows cannot run a tool it builds, so the .ico is
// kept in the source tree (packaging/windows/coinlark.ico) and the Linux
// tests check it against the drawing with check-ico.
//
// No QGuiApplication: drawing into a QImage and PNG input and output work
// without one, so the tool needs no display or platform plugin at build time.
#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include "tray/icon_art.h"

namespace {

// The sizes desktops look for in the hicolor theme's fixed-size folders.
constexpr std::array<int, 7> SIZES{16, 24, 32, 48, 64, 128, 256};

QString icon_path(const QString& dir, int size) {
  return QStringLiteral("%1/%2x%2/apps/coinlark.png").arg(dir).arg(size);
}

int fail(const QString& what) {
  std::fprintf(stderr, "coinlark_icon_tool: %s\n", qPrintable(what));
  return 1;
}

int write(const QString& dir) {
  for (int size : SIZES) {
    const QString path = icon_path(dir, size);
    if (!QDir().mkpath(QFileInfo(path).path()))
      return fail(QStringLiteral("cannot create ") + path);
    if (!coinlark::tray::make_icon_image(size).save(path, "PNG"))
      return fail(QStringLiteral("cannot write ") + path);
  }
  return 0;
}

// Distance from the image centre to the nearest point of pixel (x, y)'s square.
double nearest_distance(int size, int x, int y) {
  const double c = size / 2.0;
  const double dx = std::max({x - c, 0.0, c - (x + 1)});
  const double dy = std::max({y - c, 0.0, c - (y + 1)});
  return std::hypot(dx, dy);
}

// Why the installed file at `size` is wrong, or empty when it is right.
QString check_one(const QString& path, int size) {
  QImage got;
  if (!got.load(path, "PNG")) return QStringLiteral("cannot read ") + path;
  if (got.size() != QSize(size, size))
    return QStringLiteral("%1 is %2x%3, not %4x%4")
        .arg(path)
        .arg(got.width())
        .arg(got.height())
        .arg(size);
  if (!got.hasAlphaChannel()) return path + QStringLiteral(" has no alpha channel");
  got = got.convertToFormat(QImage::Format_ARGB32);

  // The disc's outer edge lies on the box (2, 2)-(size-2, size-2).
  const double radius = size / 2.0 - 2.0;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x)
      if (nearest_distance(size, x, y) > radius && qAlpha(got.pixel(x, y)) != 0)
        return QStringLiteral("%1: pixel (%2, %3) outside the disc is not transparent")
            .arg(path)
            .arg(x)
            .arg(y);
  if (qAlpha(got.pixel(size / 2, size / 2)) != 255)
    return path + QStringLiteral(": the disc's centre is not opaque");

  const QImage drawn = coinlark::tray::make_icon_image(size).convertToFormat(QImage::Format_ARGB32);
  if (got != drawn) return path + QStringLiteral(" differs from the icon the program draws");
  return {};
}

// Little-endian fields, as the .ico and bitmap headers store them.
void put16(QByteArray& out, std::uint16_t v) {
  out.append(static_cast<char>(v & 0xff));
  out.append(static_cast<char>(v >> 8));
}
void put32(QByteArray& out, std::uint32_t v) {
  put16(out, static_cast<std::uint16_t>(v & 0xffff));
  put16(out, static_cast<std::uint16_t>(v >> 16));
}

// Below this size an image is stored as a 32-bit bitmap with its mask, which
// every part of Windows draws; at it and above as PNG, which Windows reads in
// icons since Vista and which keeps the 256-pixel image small.
constexpr int PNG_FROM_SIZE = 64;

// One image of the .ico: a bitmap header whose height counts the colour
// rows and the mask rows, the colours bottom row first (straight alpha), then
// the 1-bit mask, set where the image is fully transparent.
QByteArray ico_bitmap(const QImage& drawn) {
  const QImage image = drawn.convertToFormat(QImage::Format_ARGB32);
  const int size = image.width();
  const int mask_stride = ((size + 31) / 32) * 4;
  QByteArray out;
  put32(out, 40);
  put32(out, static_cast<std::uint32_t>(size));
  put32(out, static_cast<std::uint32_t>(2 * size));
  put16(out, 1);   // planes
  put16(out, 32);  // bits per pixel
  put32(out, 0);   // no compression
  put32(out, static_cast<std::uint32_t>(size * size * 4 + mask_stride * size));
  for (int i = 0; i < 4; ++i) put32(out, 0);  // resolution, palette
  for (int y = size - 1; y >= 0; --y)
    for (int x = 0; x < size; ++x) put32(out, image.pixel(x, y));
  for (int y = size - 1; y >= 0; --y) {
    QByteArray row(mask_stride, '\0');
    for (int x = 0; x < size; ++x)
      if (qAlpha(image.pixel(x, y)) == 0)
        row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    out.append(row);
  }
  return out;
}

int write_ico(const QString& path) {
  std::array<QByteArray, SIZES.size()> images;
  for (std::size_t i = 0; i < SIZES.size(); ++i) {
    const QImage drawn = coinlark::tray::make_icon_image(SIZES[i]);
    if (SIZES[i] < PNG_FROM_SIZE) {
      images[i] = ico_bitmap(drawn);
    } else {
      QBuffer buffer(&images[i]);
      buffer.open(QIODevice::WriteOnly);
      if (!drawn.save(&buffer, "PNG")) return fail(QStringLiteral("cannot encode PNG"));
    }
  }
  QByteArray out;
  put16(out, 0);  // reserved
  put16(out, 1);  // an icon, not a cursor
  put16(out, static_cast<std::uint16_t>(SIZES.size()));
  std::uint32_t offset = 6 + 16 * SIZES.size();
  for (std::size_t i = 0; i < SIZES.size(); ++i) {
    const int size = SIZES[i];
    out.append(static_cast<char>(size >= 256 ? 0 : size));  // 0 stands for 256
    out.append(static_cast<char>(size >= 256 ? 0 : size));
    out.append('\0');  // no palette
    out.append('\0');
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, static_cast<std::uint32_t>(images[i].size()));
    put32(out, offset);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  for (const QByteArray& image : images) out.append(image);
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.flush())
    return fail(QStringLiteral("cannot write ") + path);
  return 0;
}

int check_ico(const QString& path) {
  QImageReader reader(path, "ico");
  if (!reader.canRead())
    return fail(QStringLiteral("cannot read ") + path + QStringLiteral(" as an icon file"));
  if (reader.imageCount() != static_cast<int>(SIZES.size()))
    return fail(QStringLiteral("%1 holds %2 images, not %3")
                    .arg(path)
                    .arg(reader.imageCount())
                    .arg(SIZES.size()));
  for (std::size_t i = 0; i < SIZES.size(); ++i) {
    const int size = SIZES[i];
    if (!reader.jumpToImage(static_cast<int>(i)))
      return fail(QStringLiteral("%1: no image %2").arg(path).arg(i));
    const QImage got = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (got.size() != QSize(size, size))
      return fail(QStringLiteral("%1: image %2 is %3x%4, not %5x%5")
                      .arg(path)
                      .arg(i)
                      .arg(got.width())
                      .arg(got.height())
                      .arg(size));
    const QImage drawn =
        coinlark::tray::make_icon_image(size).convertToFormat(QImage::Format_ARGB32);
    if (got != drawn)
      return fail(QStringLiteral("%1: the %2x%2 image differs from the icon the program draws "
                                 "(coinlark_icon_tool write-ico makes it afresh)")
                      .arg(path)
                      .arg(size));
  }
  std::printf("%d images in %s: sizes and pixels as drawn\n", static_cast<int>(SIZES.size()),
              qPrintable(path));
  return 0;
}

int check(const QString& dir) {
  QStringList expected;
  for (int size : SIZES) {
    const QString path = icon_path(dir, size);
    expected << QDir::cleanPath(path);
    const QString why = check_one(path, size);
    if (!why.isEmpty()) return fail(why);
  }
  // Nothing else may hide in the tree: a stray copy at another size would be
  // picked by some desktops in place of ours.
  QDirIterator it(dir, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = QDir::cleanPath(it.next());
    if (!expected.contains(path)) return fail(QStringLiteral("unexpected file ") + path);
  }
  std::printf("%d icons in %s: sizes, transparency and pixels as drawn\n",
              static_cast<int>(SIZES.size()), qPrintable(dir));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s write|check DIR, or %s write-ico|check-ico FILE\n", argv[0],
                 argv[0]);
    return 2;
  }
  const QString mode = QString::fromLocal8Bit(argv[1]);
  const QString place = QString::fromLocal8Bit(argv[2]);
  if (mode == QLatin1String("write")) return write(place);
  if (mode == QLatin1String("check")) return check(place);
  if (mode == QLatin1String("write-ico")) return write_ico(place);
  if (mode == QLatin1String("check-ico")) return check_ico(place);
  std::fprintf(stderr, "usage: %s write|check DIR, or %s write-ico|check-ico FILE\n", argv[0],
               argv[0]);
  return 2;
}
