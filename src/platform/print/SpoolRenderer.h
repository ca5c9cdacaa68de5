#pragma once

// Renderer of report drawing commands (texts and boxes placed in twips on numbered sheets) onto
// any paint device: the screen preview (one image per sheet), a printer or a PDF file.
//
// Texts are drawn with their top-left corner at the given point in the report's fixed-pitch font
// ("Courier New"; Debian's Liberation Mono has its widths). Boxes are four lines one pixel wide.

#include "platform/runtime/Result.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

#include <memory>

class QPagedPaintDevice;
#include <QPainter>

namespace print {

inline constexpr double kTwipsPerInch = 1440.0;
inline const QString kReportFont = QStringLiteral("Courier New");

struct DrawCommand {
    enum class Kind {
        Text,         // x, y, text, bold, size, sheet
        Box,          // x, y, x2, y2, sheet
        VerticalText, // characters one below the other, 190 twips apart
        PageBreak,    // ends the sheet on a printer
        Orientation,  // landscape: the following sheets on a printer
        Background,   // colour of the preview pages
        SheetCount,   // the writer's announced sheet count (resets the preview placement)
        Other         // skipped
    };
    Kind kind = Kind::Other;
    int x = 0;
    int y = 0;
    int x2 = 0;
    int y2 = 0;
    QString text;
    bool bold = false;
    int size = 0;
    int sheet = 0;
    bool landscape = false;
    QColor color;

    // Text, Box and VerticalText draw on a sheet; the others steer the preview or the printer.
    [[nodiscard]] bool draws() const { return kind == Kind::Text || kind == Kind::Box || kind == Kind::VerticalText; }
};

// Pages counted from 1, both ends included. Inactive: every sheet.
struct PageRange {
    bool active = false;
    int from = 1;
    int to = 1;
    [[nodiscard]] bool contains(int sheet) const { return !active || (from <= sheet + 1 && sheet + 1 <= to); }
};

// The font of a text command, sized in points.
[[nodiscard]] QFont ReportFont(bool bold, double pointSize);

// The width in twips of a text drawn in the report font, as PaintCommands draws it.
double TextWidth(const QString& text, bool bold, double pointSize);

// Draws commands on a painter whose device has `pixelsPerTwip` device pixels per twip (the
// painter may be scaled further by its caller). Only the commands that draw() show.
void PaintCommands(QPainter& painter, const QList<DrawCommand>& commands, double s);

// Preview: the commands of the range placed on preview pages in the order their sheets first
// appear (page 0 always exists), and the background the file asks for.
struct Preview {
    QList<QList<DrawCommand>> pages;
    QColor background = QColor(0xC0, 0xFF, 0xFF); // the designed background (&H00FFFFC0&)
};
[[nodiscard]] Preview BuildPreview(const QList<DrawCommand>& commands, const PageRange& range);

// One preview page as an image of a sheet of `size` at `dpi`.
[[nodiscard]] QImage RenderPage(const QList<DrawCommand>& page, const QColor& background, double dpi,
                                const QPageSize& size = QPageSize(QPageSize::A4));

// Where printed sheets go: a printer, a PDF writer, or images (tests).
class PageTarget {
public:
    virtual ~PageTarget() = default;
    // Starts the first sheet (begin) or a further one (newPage) in the given orientation.
    // The reason when the device refuses.
    [[nodiscard]] virtual rt::Status begin(QPageLayout::Orientation orientation) = 0;
    [[nodiscard]] virtual rt::Status newPage(QPageLayout::Orientation orientation) = 0;
    virtual QPainter& painter() = 0;
    // Device pixels per twip of the sheet: below the device's resolution when the sheet is scaled
    // down to fit the area it is drawn in.
    [[nodiscard]] virtual double pixelsPerTwip() const = 0;
    // How far to the right a portrait sheet can be drawn on, in twips of the sheet from its x 0.
    virtual double printableWidth() const = 0;
    // Ends the document; the device is left in portrait.
    [[nodiscard]] virtual rt::Status end() = 0;
};

// Where twip (0, 0) of a sheet lies on the paper.
enum class SheetOrigin {
    PaperCorner,   // the sheet's corner, no margins (PDF files, as the preview shows the sheet)
    PrintableArea, // the corner of the area the device can print on (its minimum margins)
};

// Printer or PDF writer (not owned). A printer (a QPrinter of the native format) draws from its
// printable area, as printer coordinates always start there; any other device (a PDF writer, a
// QPrinter writing a PDF file) from the paper's corner, like the preview. Drawn from the printable
// area, a sheet larger than that area is scaled down to fit it whole, keeping its proportions.
[[nodiscard]] std::unique_ptr<PageTarget> MakeDeviceTarget(QPagedPaintDevice* device);
[[nodiscard]] std::unique_ptr<PageTarget> MakeDeviceTarget(QPagedPaintDevice* device, SheetOrigin origin);
// The origin MakeDeviceTarget(device) takes.
[[nodiscard]] SheetOrigin DeviceOrigin(QPagedPaintDevice* device);

// Sheets as white images at `dpi`.
class ImageTarget : public PageTarget {
public:
    explicit ImageTarget(double dpi, const QPageSize& size = QPageSize(QPageSize::A4)) : dpi_(dpi), size_(size) {}
    ~ImageTarget() override;
    [[nodiscard]] rt::Status begin(QPageLayout::Orientation orientation) override;
    [[nodiscard]] rt::Status newPage(QPageLayout::Orientation orientation) override;
    QPainter& painter() override { return *painter_; }
    [[nodiscard]] double pixelsPerTwip() const override { return dpi_ / kTwipsPerInch; }
    double printableWidth() const override { return size_.size(QPageSize::Inch).width() * kTwipsPerInch; }
    [[nodiscard]] rt::Status end() override;
    const QList<QImage>& images() const { return images_; }

private:
    void finishImage();
    double dpi_;
    QPageSize size_;
    QList<QImage> images_;
    std::unique_ptr<QPainter> painter_;
};

// The step of a print that the target refused.
enum class PrintFailure {
    None,
    Begin,   // the document could not be started (no usable printer)
    NewPage, // a further sheet was refused
    End      // the document could not be finished
};

// What a print gave: the number of sheets printed, or the step the target refused and its reason.
struct [[nodiscard]] PrintResult {
    int sheets = 0; // 0 when nothing was drawn: the document is then not begun
    PrintFailure failure = PrintFailure::None;
    QString error;
    [[nodiscard]] bool ok() const { return failure == PrintFailure::None; }
};

// Prints the commands of the range. A sheet break takes effect only when something follows it,
// so a break before the end adds no blank sheet; with an active range a break counts only when
// the sheet it closes lies in the range. Orientation applies from the next sheet.
[[nodiscard]] PrintResult PrintCommands(const QList<DrawCommand>& commands, const PageRange& range, PageTarget& target);

} // namespace print
