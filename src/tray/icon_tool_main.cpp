// Build-time tool: writes the drawn icon as PNG files for the desktop's icon
// theme (hicolor), and checks such a tree after installation. The files come
// from make_icon_image at each size, never from a scaled copy, so every size
// is as sharp as the program's own window icon.
//
//   coinlark_icon_tool write DIR   DIR/<N>x<N>/apps/coinlark.png for each size
//   coinlark_icon_tool check DIR   exit 1 and say why unless DIR holds exactly
//                                  those files, each N x N, drawn as the
//                                  program draws it, transparent outside the disc
//
// No QGuiApplication: drawing into a QImage and PNG input and output work
// without one, so the tool needs no display or platform plugin at build time.
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cmath>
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
    std::fprintf(stderr, "usage: %s write|check DIR\n", argv[0]);
    return 2;
  }
  const QString mode = QString::fromLocal8Bit(argv[1]);
  const QString dir = QString::fromLocal8Bit(argv[2]);
  if (mode == QLatin1String("write")) return write(dir);
  if (mode == QLatin1String("check")) return check(dir);
  std::fprintf(stderr, "usage: %s write|check DIR\n", argv[0]);
  return 2;
}
