/*
 * Paints the button symbols, the volume wedge and the application icon into transparent pixmaps
 * with QPainter. Each public function gets its canvas through blankPixmap, which sets the pixel
 * ratio, so the coordinates below are logical units at every density. buttonPicture prepares the
 * painter and picks a draw routine; the routines set the pen and brush they need rather than rely
 * on what an earlier one left. Angles follow Qt: anticlockwise from three o'clock, in sixteenths
 * of a degree for arcs.
 */
#include "widgets/pictures.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QtMath>

namespace pictures {

namespace {

const QColor Ink(0x30, 0x30, 0x30);
// The draw routines' coordinates are written for this size, so changing it alone resizes the
// canvas but not the symbols.
constexpr int ButtonSize = 24;
constexpr QSize VolumeSize(80, 26);

// The pixmap holds device pixels while painters on it work in logical units, so
// one drawing routine serves every screen density.
QPixmap blankPixmap(QSize logical, qreal dpr)
{
    // Written as a negation so that NaN falls back to 1 as well as zero and negative ratios.
    if (!(dpr > 0)) {
        dpr = 1.0;
    }
    // Rounding up keeps the last partial pixel: at 1.25 the 80x26 volume picture needs 100x32.5
    // pixels and gets 100x33.
    QPixmap pixmap(qCeil(logical.width() * dpr), qCeil(logical.height() * dpr));
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    return pixmap;
}

QPen strokePen(qreal width)
{
    return QPen(Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

void drawPause(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(6, 5, 4, 14), 1, 1);
    p.drawRoundedRect(QRectF(14, 5, 4, 14), 1, 1);
}

void drawPlay(QPainter &p)
{
    // A round-joined outline softens the tips the way the other symbols' caps are soft.
    p.setPen(strokePen(1.5));
    p.setBrush(Ink);
    p.drawPolygon(QPolygonF({{7.5, 5}, {19, 12}, {7.5, 19}}));
}

void drawStop(QPainter &p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawRoundedRect(QRectF(6, 6, 12, 12), 1.5, 1.5);
}

// A ring running anticlockwise with its arrowhead at the top, pointing into
// the gap; the forward picture is this one mirrored.
void drawTurnArrow(QPainter &p)
{
    const QPointF centre(12, 12.5);
    const qreal radius = 8;
    const qreal headAngle = qDegreesToRadians(100.0);

    p.setPen(strokePen(2));
    p.setBrush(Qt::NoBrush);
    // From 160 degrees the arc sweeps 300 anticlockwise to 460, which is 100 again: the head's
    // angle. The gap is the 60 degrees from 100 to 160.
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 160 * 16,
              300 * 16);

    // Screen y grows downwards, so the sine is subtracted: the arc ends near (10.6, 4.6).
    const QPointF end(centre.x() + radius * qCos(headAngle), centre.y() - radius * qSin(headAngle));
    // The anticlockwise tangent at that point, of length one, about (-0.98, 0.17): left and
    // slightly down. across is the same vector turned a quarter.
    const QPointF along(-qSin(headAngle), -qCos(headAngle));
    const QPointF across(-along.y(), along.x());
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawPolygon(QPolygonF(
        {end + along * 3.5, end - along * 1.0 + across * 3.0, end - along * 1.0 - across * 3.0}));
}

void drawTen(QPainter &p)
{
    QFont font;
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(8);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Ink);
    p.drawText(QRectF(4, 5, 16, 16), Qt::AlignCenter, QStringLiteral("10"));
}

void drawBack10(QPainter &p)
{
    drawTurnArrow(p);
    drawTen(p);
}

void drawForward10(QPainter &p)
{
    p.save();
    // Together these two map x to 24 - x, so the arc's end at 10.6 lands at 13.4. The restore
    // comes before drawTen, or the digits would be mirrored too.
    p.translate(ButtonSize, 0);
    p.scale(-1, 1);
    drawTurnArrow(p);
    p.restore();
    drawTen(p);
}

void drawPlaylist(QPainter &p)
{
    for (const qreal y : {7.0, 12.0, 17.0}) {
        // The line drawn below leaves a stroke pen set, which would outline the next dot, so the
        // pen is reset each round.
        p.setPen(Qt::NoPen);
        p.setBrush(Ink);
        p.drawEllipse(QPointF(5, y), 1.7, 1.7);
        p.setPen(strokePen(2));
        p.drawLine(QPointF(9.5, y), QPointF(20, y));
    }
}

void drawSpeakerBody(QPainter &p)
{
    p.setPen(strokePen(1.2));
    p.setBrush(Ink);
    p.drawPolygon(QPolygonF({{3, 9}, {7, 9}, {12, 4.5}, {12, 19.5}, {7, 15}, {3, 15}}));
}

void drawSpeaker(QPainter &p)
{
    drawSpeakerBody(p);
    p.setPen(strokePen(1.8));
    p.setBrush(Qt::NoBrush);
    for (const qreal radius : {4.0, 8.0}) {
        // From -50 through 0 to 50 degrees: both waves are centred on the speaker's right side,
        // reaching x 16 and 20.
        p.drawArc(QRectF(12 - radius, 12 - radius, 2 * radius, 2 * radius), -50 * 16, 100 * 16);
    }
}

void drawSpeakerMuted(QPainter &p)
{
    drawSpeakerBody(p);
    p.setPen(strokePen(2));
    p.drawLine(QPointF(15.5, 9), QPointF(21.5, 15));
    p.drawLine(QPointF(21.5, 9), QPointF(15.5, 15));
}

void drawSpeedometer(QPainter &p)
{
    const QPointF centre(12, 14.5);
    const qreal radius = 9;
    p.setPen(strokePen(2));
    p.setBrush(Qt::NoBrush);
    // The negative span runs clockwise from 200 degrees over the top to -20, leaving the dial open
    // at the bottom.
    p.drawArc(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 200 * 16,
              -220 * 16);

    p.setPen(strokePen(1.2));
    for (const qreal degrees : {150.0, 90.0, 30.0}) {
        const qreal a = qDegreesToRadians(degrees);
        const QPointF direction(qCos(a), -qSin(a));
        p.drawLine(centre + direction * (radius - 3.2), centre + direction * (radius - 1.5));
    }

    const qreal needle = qDegreesToRadians(50.0);
    p.setPen(strokePen(2));
    p.drawLine(centre, centre + QPointF(qCos(needle), -qSin(needle)) * 7);
    p.setPen(Qt::NoPen);
    p.setBrush(Ink);
    p.drawEllipse(centre, 2, 2);
}

void drawFullscreen(QPainter &p)
{
    // Whole-pixel centres with a 2 px pen keep the brackets sharp at density 1.
    QPen pen = strokePen(2);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF({{4, 9}, {4, 4}, {9, 4}}));
    p.drawPolyline(QPolygonF({{15, 4}, {20, 4}, {20, 9}}));
    p.drawPolyline(QPolygonF({{20, 15}, {20, 20}, {15, 20}}));
    p.drawPolyline(QPolygonF({{9, 20}, {4, 20}, {4, 15}}));
}

// Half-pixel corners put the 1 px outline exactly on a pixel row and column.
QPolygonF volumeWedge()
{
    return QPolygonF({{0.5, 25.5}, {79.5, 25.5}, {79.5, 0.5}});
}

// Backdrop and fill differ only in the brush; the shared outline and size let one lie exactly over
// the other.
QPixmap volumePicture(const QBrush &brush, qreal dpr)
{
    QPixmap pixmap = blankPixmap(VolumeSize, dpr);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    p.setBrush(brush);
    p.drawPolygon(volumeWedge());
    return pixmap;
}

} // namespace

QPixmap buttonPicture(Button which, qreal dpr)
{
    QPixmap pixmap = blankPixmap(QSize(ButtonSize, ButtonSize), dpr);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    switch (which) {
    case Button::Pause:
        drawPause(p);
        break;
    case Button::Play:
        drawPlay(p);
        break;
    case Button::Stop:
        drawStop(p);
        break;
    case Button::Back10:
        drawBack10(p);
        break;
    case Button::Forward10:
        drawForward10(p);
        break;
    case Button::Playlist:
        drawPlaylist(p);
        break;
    case Button::Speaker:
        drawSpeaker(p);
        break;
    case Button::SpeakerMuted:
        drawSpeakerMuted(p);
        break;
    case Button::Speedometer:
        drawSpeedometer(p);
        break;
    case Button::Fullscreen:
        drawFullscreen(p);
        break;
    }
    return pixmap;
}

QPixmap volumeBackdrop(qreal dpr)
{
    return volumePicture(Qt::NoBrush, dpr);
}

QPixmap volumeFill(qreal dpr)
{
    return volumePicture(Ink, dpr);
}

QPixmap appIcon(int size, qreal dpr)
{
    // A size of zero or less becomes 1, since a pixmap without area cannot be painted on.
    size = qMax(size, 1);
    QPixmap pixmap = blankPixmap(QSize(size, size), dpr);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 64-unit grid and scaled, so every size has the same proportions.
    p.scale(size / 64.0, size / 64.0);

    QLinearGradient face(0, 0, 0, 64);
    face.setColorAt(0, QColor(0x4A, 0x8B, 0xD8));
    face.setColorAt(1, QColor(0x1E, 0x4A, 0x8A));
    p.setPen(QPen(QColor(255, 255, 255, 110), 1.5));
    p.setBrush(face);
    p.drawRoundedRect(QRectF(2, 2, 60, 60), 14, 14);

    p.setPen(QPen(Qt::white, 5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::white);
    // The corners average to (32, 32), the middle of the grid, so the triangle looks centred.
    p.drawPolygon(QPolygonF({{25, 19}, {46, 32}, {25, 45}}));
    return pixmap;
}

} // namespace pictures
