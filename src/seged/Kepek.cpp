/*
 * Draws the icons of the commands in code, without image files. ImageList1() looks an index up in
 * its cache and calls rajzol() only the first time that index is asked for. rajzol() paints on a
 * transparent 32x32 pixmap, in most cases a coloured tile first and a sign or a small drawing over
 * it. The index is the picture's identity for the callers, so existing numbers must keep their
 * meaning.
 */
#include "seged/Kepek.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kz::seged {

namespace {

// Pictures of the commands, drawn once: a coloured tile with a sign.
QPixmap rajzol(int index)
{
    QPixmap pm(32, 32);
    // A new pixmap's contents are undefined; without this the area around the tile could show
    // garbage.
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The helpers share the painter and leave their pen and brush set on it, so a case that draws
    // its own shapes sets both again after csempe(). The tile must come first, as it covers what
    // lies under it.
    auto csempe = [&](const QColor& c) {
        p.setPen(QPen(c.darker(150), 1.5));
        p.setBrush(c);
        p.drawRoundedRect(QRectF(2.5, 2.5, 27, 27), 6, 6);
    };
    auto betu = [&](const QString& s, const QColor& c = Qt::white, int meret = 15) {
        QFont f(QStringLiteral("DejaVu Sans"), 1);
        // The size is given in pixels, which overrides the point size of the constructor and keeps
        // the sign in proportion to the 32-pixel tile on any screen resolution.
        f.setPixelSize(meret);
        f.setBold(true);
        p.setFont(f);
        p.setPen(c);
        p.drawText(QRect(0, 0, 32, 32), Qt::AlignCenter, s);
    };
    // The left arrow is the right one mirrored, each x becoming 32 - x: the tip at 28 moves to 4
    // and the tail at 6 to 26. A change to one outline has to be repeated in the other.
    auto nyil = [&](bool jobbra, const QColor& c) {
        QPainterPath path;
        if (jobbra) {
            path.moveTo(6, 12); path.lineTo(17, 12); path.lineTo(17, 5); path.lineTo(28, 16);
            path.lineTo(17, 27); path.lineTo(17, 20); path.lineTo(6, 20);
        } else {
            path.moveTo(26, 12); path.lineTo(15, 12); path.lineTo(15, 5); path.lineTo(4, 16);
            path.lineTo(15, 27); path.lineTo(15, 20); path.lineTo(26, 20);
        }
        path.closeSubpath();
        p.setPen(QPen(c.darker(160), 1.5));
        p.setBrush(c);
        p.drawPath(path);
    };
    switch (index) {
    case 0: csempe(QColor(60, 150, 60)); betu(QStringLiteral("+"), Qt::white, 24); break;
    case 1: csempe(QColor(60, 150, 60)); betu(QStringLiteral("++"), Qt::white, 16); break;
    case 2: csempe(QColor(70, 110, 190)); betu(QStringLiteral("✎"), Qt::white, 20); break;
    case 3: csempe(QColor(200, 50, 50)); betu(QStringLiteral("✕"), Qt::white, 20); break;
    // Both indexes show the magnifying glass; 5 adds a small red plus in the middle.
    case 4:
    case 5:
        csempe(QColor(240, 240, 240));
        p.setPen(QPen(QColor(40, 40, 40), 3));
        p.setBrush(QColor(170, 210, 250));
        p.drawEllipse(QRectF(7, 7, 13, 13));
        p.drawLine(QPointF(18, 18), QPointF(26, 26));
        if (index == 5)
            betu(QStringLiteral("+"), QColor(200, 0, 0), 12);
        break;
    case 6:
    // Five indexes share the printer picture. The order matters: the grey body covers the lower
    // edge of the upper sheet, and the lower sheet is drawn over the body.
    case 34: case 35: case 36: case 37:
        csempe(QColor(235, 235, 235));
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 5, 12, 9));
        p.setBrush(QColor(120, 120, 120));
        p.drawRoundedRect(QRectF(5, 13, 22, 10), 2, 2);
        p.setBrush(Qt::white);
        p.drawRect(QRectF(10, 19, 12, 8));
        break;
    case 7: csempe(QColor(30, 130, 70)); betu(QStringLiteral("X")); break;
    case 8:
        csempe(QColor(120, 90, 170));
        p.setPen(QPen(Qt::white, 2.2));
        p.setBrush(Qt::NoBrush);
        // A clock face of radius 9 around the centre, with two hands starting from the middle.
        p.drawEllipse(QPointF(16, 16), 9, 9);
        p.drawLine(QPointF(16, 16), QPointF(16, 10));
        p.drawLine(QPointF(16, 16), QPointF(20.5, 18.5));
        break;
    case 9: csempe(QColor(90, 140, 200)); nyil(false, QColor(255, 255, 255)); break;
    case 10:
        csempe(QColor(150, 40, 40));
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Angles are in sixteenths of a degree, counted counterclockwise from three o'clock. The
        // arc starts at 120 and runs 300 degrees to 420, that is 60, which leaves a 60-degree gap
        // at the top for the upright line of the power sign.
        p.drawArc(QRectF(8, 8, 16, 16), 120 * 16, 300 * 16);
        p.drawLine(QPointF(16, 6), QPointF(16, 15));
        break;
    case 11: csempe(QColor(90, 120, 160)); betu(QStringLiteral("☺"), Qt::white, 20); break;
    case 12: csempe(QColor(60, 60, 60)); betu(QStringLiteral("SQL"), QColor(120, 255, 120), 10); break;
    case 13: csempe(QColor(170, 130, 60)); betu(QStringLiteral("ZIP"), Qt::white, 10); break;
    // The two arrows of 14 and 15 stand alone without a tile, unlike the white one of 9.
    case 14: nyil(true, QColor(230, 90, 30)); break;
    case 15: nyil(false, QColor(40, 150, 60)); break;
    case 16: csempe(QColor(200, 170, 40)); betu(QStringLiteral("Ft"), Qt::black, 13); break;
    case 17: csempe(QColor(60, 130, 170)); betu(QStringLiteral("☻"), Qt::white, 20); break;
    case 18: csempe(QColor(110, 110, 120)); betu(QStringLiteral("⚙"), Qt::white, 20); break;
    case 19: csempe(QColor(40, 100, 200)); betu(QStringLiteral("?"), Qt::white, 20); break;
    case 20: csempe(QColor(230, 160, 0)); betu(QStringLiteral("!"), Qt::white, 20); break;
    case 21: csempe(QColor(240, 240, 240)); betu(QStringLiteral("✉"), QColor(40, 80, 160), 20); break;
    case 22: csempe(QColor(40, 140, 200)); betu(QStringLiteral("www"), Qt::white, 9); break;
    case 23: csempe(QColor(250, 200, 40)); betu(QStringLiteral("★"), QColor(200, 60, 0), 20); break;
    case 24: csempe(QColor(40, 100, 200)); betu(QStringLiteral("i"), Qt::white, 20); break;
    case 25: csempe(QColor(245, 245, 245)); betu(QStringLiteral("A+"), Qt::black, 14); break;
    case 26: csempe(QColor(245, 245, 245)); betu(QStringLiteral("A-"), Qt::black, 12); break;
    case 27: csempe(QColor(200, 170, 40)); betu(QStringLiteral("T"), Qt::black); break;
    case 28: csempe(QColor(100, 100, 180)); betu(QStringLiteral("VHS"), Qt::white, 9); break;
    case 29: csempe(QColor(100, 160, 100)); betu(QStringLiteral("%"), Qt::white); break;
    case 30: csempe(QColor(180, 100, 140)); betu(QStringLiteral("♫"), Qt::white, 18); break;
    case 31: csempe(QColor(120, 90, 170)); betu(QStringLiteral("h"), Qt::white); break;
    case 32: csempe(QColor(60, 150, 120)); betu(QStringLiteral("Ár"), Qt::white, 12); break;
    case 33:
        csempe(Qt::white);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        // Bars of alternating width 1 and 2 with uneven steps of 2, 3 and 4 imitate a barcode:
        // they start at x = 7, 9, 12, 16, 18 and 21, and the next, 25, ends the loop.
        for (int x = 7, i = 0; x < 25; x += (i % 3) + 2, ++i)
            p.drawRect(QRectF(x, 8, (i % 2) + 1, 16));
        break;
    case 38: csempe(QColor(230, 120, 40)); betu(QStringLiteral("◔"), Qt::white, 20); break;
    case 39: csempe(QColor(60, 120, 200)); betu(QStringLiteral("▁▃▅"), Qt::white, 10); break;
    case 40: csempe(QColor(240, 240, 240)); betu(QStringLiteral("▼"), QColor(40, 90, 170), 18); break;
    // A tick on a green tile of its own, slightly smaller than the one csempe() draws. The indexes
    // 41 to 56 before it have no picture and get the grey tile.
    case 57:
        p.setPen(QPen(QColor(30, 110, 40), 1.5));
        p.setBrush(QColor(90, 190, 90));
        p.drawRoundedRect(QRectF(5, 5, 22, 22), 4, 4);
        p.setPen(QPen(Qt::white, 3.5));
        p.drawLine(QPointF(10, 16), QPointF(14.5, 21));
        p.drawLine(QPointF(14.5, 21), QPointF(22, 10));
        break;
    // An index without a picture, negative ones included, still gives a plain grey tile, so a
    // button never ends up with an empty icon.
    default: csempe(QColor(150, 150, 150)); break;
    }
    return pm;
}

} // namespace

QIcon ImageList1(int index)
{
    // Lives until the program ends and has no lock. Pixmaps need a running GUI application, so the
    // first call has to come after that exists, and calls belong on the GUI thread.
    static QHash<int, QIcon> tar;
    auto it = tar.find(index);
    if (it == tar.end())
        it = tar.insert(index, QIcon(rajzol(index)));
    // QIcon shares its data implicitly, so returning it by value does not copy the picture.
    return *it;
}

} // namespace kz::seged
