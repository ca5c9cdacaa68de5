/*
 * Draws a report's list of draw commands, placed in twips, onto preview images, in-memory sheets
 * or a paged device such as a printer. PaintCommands does the drawing for all of them, given a
 * scale in pixels per twip. BuildPreview sorts commands into pages that RenderPage turns into
 * images, while PrintCommands collects one sheet at a time and sends it to a PageTarget. A target
 * has to be begun before its painter is used, and a sheet has to be painted before newPage moves
 * on.
 */
#include "platform/print/SpoolRenderer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

namespace print {

namespace {

// One screen pixel (15 twips), at least one device pixel.
double LineWidth(double pixelsPerTwip) { return std::max(1.0, 15.0 * pixelsPerTwip); }

QSize PixelSize(const QPageSize& size, QPageLayout::Orientation orientation, double dpi)
{
    // The page size is held upright, so landscape swaps the sides before rounding: 8.5 by 11
    // inches at 100 dpi is 850 by 1100 pixels, or 1100 by 850 in landscape.
    QSizeF inches = size.size(QPageSize::Inch);
    if (orientation == QPageLayout::Landscape)
        inches.transpose();
    return QSize(qRound(inches.width() * dpi), qRound(inches.height() * dpi));
}

// A sheet of `size` at `dpi` filled with `fill`, its resolution recorded.
QImage BlankSheet(const QPageSize& size, QPageLayout::Orientation orientation, double dpi, const QColor& fill)
{
    QImage image(PixelSize(size, orientation, dpi), QImage::Format_RGB32);
    // An image records dots per metre, and an inch is 0.0254 m: 96 dpi is stored as 3780.
    const int dpm = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(fill);
    return image;
}

} // namespace

QFont ReportFont(bool bold, double pointSize)
{
    QFont font(kReportFont);
    // The hint and the fixed pitch steer Qt to another typewriter face when the report font is not
    // installed, so that columns still line up.
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    font.setBold(bold);
    // A size of zero or less falls back to 8 points, as setPointSizeF needs a positive size.
    font.setPointSizeF(pointSize > 0 ? pointSize : 8.0);
    font.setKerning(false);
    return font;
}

double TextWidth(const QString& text, bool bold, double pointSize)
{
    QFont font = ReportFont(bold, pointSize);
    // One font pixel stands for one twip, so 8 points become 160 and the width comes out in twips.
    // PaintCommands sizes its fonts by the same formula; change both together, or measured and
    // drawn widths will differ.
    font.setPixelSize(qRound(font.pointSizeF() * kTwipsPerInch / 72.0));
    return QFontMetricsF(font).horizontalAdvance(text);
}

void PaintCommands(QPainter& painter, const QList<DrawCommand>& commands, double s)
{
    painter.save();
    // Drawn in twips, the fonts sized in twips (20 to the point): a text keeps its design width at
    // any resolution, so a line takes the same room on the screen preview as on the printed sheet
    // (a font sized for a low-resolution device is rounded to whole pixels and runs wider).
    painter.scale(s, s);
    QPen pen(Qt::black);
    // A cosmetic pen is not scaled by the painter, so its width is given in device pixels: about
    // 3.1 at 300 dpi, and 1 at 96 dpi or less. Without this the scale would be applied to it a
    // second time.
    pen.setCosmetic(true);
    pen.setWidthF(LineWidth(s));
    pen.setCapStyle(Qt::SquareCap);
    painter.setPen(pen);
    // Fonts and their ascent by size and weight, set on the painter only when they change.
    struct Face {
        QFont font;
        double ascent = 0;
    };
    QHash<int, Face> faces;
    int currentKey = -1;
    double ascent = 0;
    auto useFont = [&](const DrawCommand& c) {
        // Size and weight share one number: size 8 is 16 in regular and 17 in bold. The starting
        // value of -1 matches no size from 0 up, so the first text sets its font.
        const int key = c.size * 2 + (c.bold ? 1 : 0);
        if (key == currentKey)
            return;
        auto it = faces.find(key);
        if (it == faces.end()) {
            Face f;
            f.font = ReportFont(c.bold, c.size);
            f.font.setPixelSize(qRound(f.font.pointSizeF() * kTwipsPerInch / 72.0));
            f.ascent = QFontMetricsF(f.font).ascent();
            it = faces.insert(key, f);
        }
        currentKey = key;
        painter.setFont(it->font);
        ascent = it->ascent;
    };
    painter.setBrush(Qt::NoBrush);
    for (const DrawCommand& c : commands) {
        switch (c.kind) {
        case DrawCommand::Kind::Text:
            useFont(c);
            // drawText places the baseline, while a command's `y` is the top of the text, hence
            // the added ascent.
            painter.drawText(QPointF(c.x, c.y + ascent), c.text);
            break;
        case DrawCommand::Kind::VerticalText:
            useFont(c);
            // Characters stand upright, one below the other at a fixed step of 190 twips whatever
            // the font size: the third starts 380 below `c.y`.
            for (int i = 0; i < c.text.size(); ++i)
                painter.drawText(QPointF(c.x, c.y + 190.0 * i + ascent), QString(c.text.at(i)));
            break;
        case DrawCommand::Kind::Box: {
            // The four edges: one outline (a box of no width or height is a line).
            const QPointF a(c.x, c.y), b(c.x2, c.y2);
            if (a.x() == b.x() || a.y() == b.y())
                painter.drawLine(a, b);
            else
                painter.drawRect(QRectF(a, b).normalized());
            break;
        }
        default:
            break;
        }
    }
    painter.restore();
}

Preview BuildPreview(const QList<DrawCommand>& commands, const PageRange& range)
{
    Preview p;
    // Page 0 exists from the start and stays empty when no range is active, so sheet 1 lands at
    // index 1. With a range from 3, sheets 3 and 4 land at indexes 0 and 1.
    p.pages.append(QList<DrawCommand>());
    int lastPlaced = 0;
    for (const DrawCommand& c : commands) {
        // Sheet numbers may start again after this command. With no active range, a sheet 1
        // following sheet 5 would otherwise not count as higher and would be drawn on sheet 5's
        // page.
        if (c.kind == DrawCommand::Kind::SheetCount)
            lastPlaced = 0;
        else if (c.kind == DrawCommand::Kind::Background && c.color.isValid())
            p.background = c.color;
        // This filter comes after the background is taken, so a colour set outside the range still
        // applies; the last valid one wins.
        if (!c.draws() || !range.contains(c.sheet))
            continue;
        if (c.sheet > lastPlaced) {
            // The first sheet of a range that starts after page 1 goes on page 0.
            if (!range.active || range.from <= 1 || lastPlaced > 0)
                p.pages.append(QList<DrawCommand>());
            lastPlaced = c.sheet;
        }
        p.pages.last().append(c);
    }
    return p;
}

QImage RenderPage(const QList<DrawCommand>& page, const QColor& background, double dpi, const QPageSize& size)
{
    QImage image = BlankSheet(size, QPageLayout::Portrait, dpi, background.isValid() ? background : QColor(Qt::white));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PaintCommands(painter, page, dpi / kTwipsPerInch);
    return image;
}

// ---- targets ----

namespace {

// Prints on a paged device it does not own: the device has to outlive the target. The origin
// chosen at construction decides both the margins set in begin and the area that Printable and Fit
// measure, so these have to agree.
class DeviceTarget : public PageTarget {
public:
    DeviceTarget(QPagedPaintDevice* device, SheetOrigin origin) : device_(device), origin_(origin) {}

    rt::Status begin(QPageLayout::Orientation orientation) override
    {
        auto* printer = dynamic_cast<QPrinter*>(device_);
        QPageLayout layout = device_->pageLayout();
        if (origin_ == SheetOrigin::PrintableArea) {
            // The device's painter starts at the corner of its margins: the minimum ones are the
            // printable area, in whichever orientation the sheet takes.
            if (printer)
                printer->setFullPage(false);
            layout.setMode(QPageLayout::StandardMode);
            layout.setMargins(layout.minimumMargins());
        } else {
            if (printer)
                printer->setFullPage(true);
            layout.setMode(QPageLayout::FullPageMode);
            layout.setMargins(QMarginsF(0, 0, 0, 0));
        }
        layout.setOrientation(orientation);
        // The layout is set before the painter begins, because a change made later only takes
        // effect from the next page.
        device_->setPageLayout(layout);
        if (!painter_.begin(device_))
            return rt::Fail(QStringLiteral("la impresora no acepta el documento"));
        return {};
    }
    rt::Status newPage(QPageLayout::Orientation orientation) override
    {
        // The orientation has to change before newPage, which applies it to the sheet it opens.
        if (device_->pageLayout().orientation() != orientation)
            device_->setPageOrientation(orientation);
        if (!device_->newPage())
            return rt::Fail(QStringLiteral("la impresora no acepta una hoja nueva"));
        return {};
    }
    QPainter& painter() override { return painter_; }
    double pixelsPerTwip() const override
    {
        // The fit follows the device's current orientation, so the scale may differ from one sheet
        // to the next and has to be asked for again on each.
        return device_->logicalDpiY() / kTwipsPerInch * Fit(device_->pageLayout());
    }
    double printableWidth() const override
    {
        // Measured on an upright copy of the layout, so the answer does not depend on the sheet
        // being printed. Dividing by the fit gives the width in the sheet's own twips: 8 inches
        // printable at a fit of 0.941 hold 12240 twips, the full 8.5 inches.
        QPageLayout layout = device_->pageLayout();
        layout.setOrientation(QPageLayout::Portrait);
        return Printable(layout).width() * kTwipsPerInch / Fit(layout);
    }
    rt::Status end() override
    {
        // A painter that was never begun counts as ended well. The orientation goes back to
        // portrait even when ending fails, so a landscape report does not leave the device turned.
        const bool ok = !painter_.isActive() || painter_.end();
        device_->setPageOrientation(QPageLayout::Portrait);
        if (!ok)
            return rt::Fail(QStringLiteral("la impresora no terminó el documento"));
        return {};
    }

private:
    // The area the sheet is drawn in, in inches: the printable area from its corner, or the paper.
    QSizeF Printable(QPageLayout layout) const
    {
        // `layout` is a copy, so the change of units does not reach the device.
        layout.setUnits(QPageLayout::Inch);
        QSizeF size = layout.fullRect().size();
        if (origin_ == SheetOrigin::PrintableArea) {
            const QMarginsF m = layout.minimumMargins();
            size -= QSizeF(m.left() + m.right(), m.top() + m.bottom());
        }
        return size;
    }
    // A sheet (the paper's size in its orientation) wider or taller than the area it is drawn in is
    // scaled down to fit it, keeping its proportions; it is never scaled up.
    double Fit(QPageLayout layout) const
    {
        layout.setUnits(QPageLayout::Inch);
        const QSizeF paper = layout.fullRect().size();
        const QSizeF area = Printable(layout);
        // An empty paper or area has no usable ratio; 1.0 avoids dividing by zero and scaling
        // everything to nothing.
        if (paper.isEmpty() || area.isEmpty())
            return 1.0;
        // The tighter side decides: paper of 8.5 by 11 inches with margins of 0.25 all round
        // leaves 8 by 10.5, the ratios are 0.941 and 0.955, and the fit is 0.941.
        return std::min({1.0, area.width() / paper.width(), area.height() / paper.height()});
    }

    QPagedPaintDevice* device_;
    SheetOrigin origin_;
    QPainter painter_;
};

} // namespace

SheetOrigin DeviceOrigin(QPagedPaintDevice* device)
{
    const auto* printer = dynamic_cast<QPrinter*>(device);
    // Only a QPrinter with native output starts at the printable area; one that writes a PDF, or
    // another kind of paged device, draws from the paper's corner.
    return printer && printer->outputFormat() == QPrinter::NativeFormat ? SheetOrigin::PrintableArea
                                                                        : SheetOrigin::PaperCorner;
}

std::unique_ptr<PageTarget> MakeDeviceTarget(QPagedPaintDevice* device)
{
    return MakeDeviceTarget(device, DeviceOrigin(device));
}

std::unique_ptr<PageTarget> MakeDeviceTarget(QPagedPaintDevice* device, SheetOrigin origin)
{
    return std::make_unique<DeviceTarget>(device, origin);
}

ImageTarget::~ImageTarget() { finishImage(); }

void ImageTarget::finishImage()
{
    if (painter_) {
        painter_->end();
        painter_.reset();
    }
}

rt::Status ImageTarget::begin(QPageLayout::Orientation orientation) { return newPage(orientation); }

rt::Status ImageTarget::newPage(QPageLayout::Orientation orientation)
{
    // The painter points at the last image inside `images_`, and appending may move the images, so
    // it has to be finished first.
    finishImage();
    images_.append(BlankSheet(size_, orientation, dpi_, Qt::white));
    painter_ = std::make_unique<QPainter>(&images_.last());
    painter_->setRenderHint(QPainter::TextAntialiasing);
    return {};
}

rt::Status ImageTarget::end()
{
    finishImage();
    return {};
}

// Sends the commands within `range` to `target` and counts the sheets. The target is begun only at
// the first command to draw, so a range without any leaves it untouched and gives 0 sheets. For
// sheets 1 to 4 with breaks between them and a range of 2 to 3, sheet 2 begins the document, sheet
// 3 opens a new page, sheet 4 is skipped and the count is 2.
PrintResult PrintCommands(const QList<DrawCommand>& commands, const PageRange& range, PageTarget& target)
{
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool begun = false;
    bool pendingBreak = false;
    int lastSheet = 0;
    int sheets = 0;
    QString reason;
    QList<DrawCommand> sheet; // drawn when the sheet is complete
    auto flush = [&]() {
        PaintCommands(target.painter(), sheet, target.pixelsPerTwip());
        sheet.clear();
    };
    auto fail = [&](PrintFailure step) {
        // A document already begun is closed on failure too. The status of that close is dropped,
        // because `reason` already holds the first failure.
        if (begun)
            (void)target.end();
        PrintResult r;
        r.failure = step;
        r.error = reason;
        return r;
    };
    for (const DrawCommand& c : commands) {
        if (c.kind == DrawCommand::Kind::Orientation && c.landscape)
            orientation = QPageLayout::Landscape;
        else if (c.kind == DrawCommand::Kind::PageBreak && begun && range.contains(lastSheet))
            pendingBreak = true;
        if (!c.draws())
            continue;
        lastSheet = c.sheet;
        if (!range.contains(c.sheet))
            continue;
        if (!begun) {
            if (rt::Status begin = target.begin(orientation); !begin.ok()) {
                reason = begin.reason();
                return fail(PrintFailure::Begin);
            }
            begun = true;
            sheets = 1;
        } else if (pendingBreak) {
            // The finished sheet has to be painted before newPage, while the target's painter and
            // scale still belong to it.
            flush();
            if (rt::Status next = target.newPage(orientation); !next.ok()) {
                reason = next.reason();
                return fail(PrintFailure::NewPage);
            }
            ++sheets;
        }
        pendingBreak = false;
        sheet.append(c);
    }
    if (begun) {
        // The last sheet has no later command to push it out, so it is painted here before the
        // target ends.
        flush();
        if (rt::Status end = target.end(); !end.ok()) {
            reason = end.reason();
            begun = false; // ended, if badly
            return fail(PrintFailure::End);
        }
    }
    PrintResult r;
    r.sheets = sheets;
    return r;
}

} // namespace print
