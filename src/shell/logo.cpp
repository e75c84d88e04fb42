/*
 * Paints a picture in code and shows it as a frameless window cut to the picture's outline, which
 * a timer closes again. The constructor uses one pixmap from kep() for both the label and the
 * window mask, and showEvent() starts the countdown.
 */
#include "shell/logo.h"

#include <QBitmap>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>

namespace kz::shell {

QPixmap Tfrm_Logo::kep()
{
    QPixmap pm(400, 240);
    // This must be exactly the grey given to createMaskFromColor() in the constructor, or a
    // rectangle stays visible around the rounded frame. A shape filled with the same grey would
    // become a hole in the window.
    pm.fill(QColor(128, 128, 128));
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath keret;
    keret.addRoundedRect(QRectF(4, 4, 392, 232), 24, 24);
    QLinearGradient g(0, 0, 0, 240);
    g.setColorAt(0, QColor(30, 60, 120));
    g.setColorAt(1, QColor(10, 20, 50));
    p.fillPath(keret, g);
    p.setPen(QPen(QColor(250, 200, 80), 3));
    p.drawPath(keret);

    // A cassette.
    p.setPen(QPen(QColor(20, 20, 20), 2));
    p.setBrush(QColor(60, 60, 70));
    p.drawRoundedRect(QRectF(40, 40, 150, 95), 8, 8);
    p.setBrush(QColor(235, 225, 200));
    p.drawRect(QRectF(55, 52, 120, 32));
    p.setBrush(QColor(30, 30, 30));
    p.drawEllipse(QPointF(85, 106), 15, 15);
    p.drawEllipse(QPointF(145, 106), 15, 15);
    p.setBrush(QColor(200, 200, 200));
    p.drawEllipse(QPointF(85, 106), 5, 5);
    p.drawEllipse(QPointF(145, 106), 5, 5);
    // A disc.
    QRadialGradient d(QPointF(290, 90), 60);
    d.setColorAt(0, QColor(230, 230, 255));
    d.setColorAt(0.6, QColor(170, 200, 240));
    d.setColorAt(1, QColor(220, 170, 240));
    p.setBrush(d);
    p.drawEllipse(QPointF(290, 90), 58, 58);
    p.setBrush(QColor(30, 60, 120));
    p.drawEllipse(QPointF(290, 90), 10, 10);

    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(44);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(250, 200, 80));
    p.drawText(QRect(0, 150, 400, 50), Qt::AlignCenter, QStringLiteral("Kazetor"));
    f.setPixelSize(14);
    f.setBold(false);
    p.setFont(f);
    p.setPen(Qt::white);
    // The version is plain text in the picture, so a new one needs an edit here.
    p.drawText(QRect(0, 198, 400, 24), Qt::AlignCenter, QStringLiteral("Videotéka nyilvántartás  ·  V1.4.0.59"));
    return pm;
}

Tfrm_Logo::Tfrm_Logo(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frm_Logo"));
    // Nobody keeps a pointer to the window ShowLogo() creates, so closing must free it; an
    // instance must therefore come from new, not from the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(400, 240);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    const QPixmap pm = kep();
    Image1->setPixmap(pm);
    Image1->setGeometry(0, 0, 400, 240);
    setMask(pm.createMaskFromColor(QColor(128, 128, 128), Qt::MaskInColor));
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(4000);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &QWidget::close);
    // Without a screen the window keeps its default place. On a 1920 x 1080 screen at the origin
    // the centres are (959, 539) and (199, 119), so it moves to (760, 420).
    if (QScreen* s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void Tfrm_Logo::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    // Started here and not in the constructor, so the 4 seconds count from the moment of showing.
    Timer1->start();
}

void ShowLogo()
{
    (new Tfrm_Logo)->show();
}

} // namespace kz::shell
