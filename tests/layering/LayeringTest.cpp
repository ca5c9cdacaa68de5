// The folders of src/ include only the folders below them, as the layer table of docs/architecture.md
// draws them, and the headers of SQLite, libzip, Xlib, Qt Gui and Qt Widgets only where the table allows.

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <functional>

namespace {

// One row of the layer table without its folder. standsOn holds only the folders named in the row;
// Below follows them further down. The library names are compared as text with what LibraryOf
// returns, so the table has to spell them the same way, such as "Qt Widgets".
struct Layer {
    QStringList standsOn;
    QSet<QString> libraries;
};

// A filled error means that the drawing must not be used, even if some layers were read before the
// fault. The map is sorted by folder, which keeps the order of reported problems steady.
struct Drawing {
    QMap<QString, Layer> layers; // folder relative to src/
    QString error;
};

QString SourceRoot() { return QStringLiteral(KV744_SOURCE_DIR); }

// Trims twice because blanks may stand outside and inside the backquotes: " ` core ` " loses the
// outer blanks, then the quotes, then the inner blanks, and gives "core".
QString Unquote(QString cell)
{
    cell = cell.trimmed();
    cell.remove(QLatin1Char('`'));
    return cell.trimmed();
}

// Splits a cell at its commas. A blank cell gives an empty list rather than a list with one empty
// name, so a folder that stands on nothing gets no nameless layer below it.
QStringList Cells(const QString& list)
{
    QStringList out;
    for (const QString& part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString item = Unquote(part);
        if (!item.isEmpty())
            out << item;
    }
    return out;
}

// The drawing of the tree at `root` (its docs/architecture.md).
Drawing ReadDrawing(const QString& root = SourceRoot())
{
    Drawing d;
    QFile f(root + QStringLiteral("/docs/architecture.md"));
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) {
        d.error = QStringLiteral("docs/architecture.md cannot be read");
        return d;
    }
    bool inside = false;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line == QLatin1String("<!-- layers:begin -->")) {
            inside = true;
            continue;
        }
        if (line == QLatin1String("<!-- layers:end -->"))
            break;
        // Only rows between the two markers count, so other tables in the document are left alone.
        if (!inside || !line.startsWith(QLatin1Char('|')))
            continue;
        // Cuts off the outer bars before splitting. "| `core` | | |" then gives exactly three
        // cells; split whole, it would give five, with an empty one at each end. A row therefore
        // has to begin and end with a bar.
        const QStringList cells = line.mid(1, line.size() - 2).split(QLatin1Char('|'));
        if (cells.size() != 3) {
            d.error = QStringLiteral("layer table row without three cells: ") + line;
            return d;
        }
        const QString folder = Unquote(cells[0]);
        // Skips the heading and the line of dashes. This comes after the cell count, so those two
        // rows need three cells as well.
        if (folder == QLatin1String("folder") || folder.startsWith(QLatin1String("---")))
            continue;
        // Inserting into the map would silently replace the first row, so a repeated folder is an
        // error.
        if (d.layers.contains(folder)) {
            d.error = QStringLiteral("folder drawn twice: ") + folder;
            return d;
        }
        Layer layer;
        layer.standsOn = Cells(cells[1]);
        for (const QString& lib : Cells(cells[2]))
            layer.libraries.insert(lib);
        d.layers.insert(folder, layer);
    }
    // An empty drawing must not pass as a good one: the include and library checks skip files
    // without a drawn folder and would find nothing to report.
    if (d.layers.isEmpty() && d.error.isEmpty())
        d.error = QStringLiteral("no layer table between <!-- layers:begin --> and <!-- layers:end -->");
    return d;
}

// Every folder below `folder`, following "stands on" down; empty and `cycle` set when the drawing loops.
QSet<QString> Below(const Drawing& d, const QString& folder, QStringList* cycle)
{
    // A depth-first walk with two records: seen holds every folder reached so far, path only the
    // chain from the start to the current folder. Meeting a folder of the path again is a loop;
    // meeting one that is merely seen is two folders sharing a lower one, which is allowed.
    QSet<QString> seen;
    QStringList path{folder};
    std::function<bool(const QString&)> walk = [&](const QString& f) {
        // An undrawn folder yields an empty Layer, so the walk simply ends there; DrawingProblems
        // is what reports it.
        for (const QString& below : d.layers.value(f).standsOn) {
            // Has to come before the test of seen, which would pass over the loop. With a on b, b
            // on c and c on b, the walk from a has path a, b, c when it meets b again; b is in
            // seen too, and the cycle is given as a, b, c, b.
            if (path.contains(below)) {
                *cycle = path;
                *cycle << below;
                return false;
            }
            if (seen.contains(below))
                continue;
            seen.insert(below);
            path << below;
            if (!walk(below))
                return false;
            // Leaves the branch, so that the next sibling is not taken to stand under this one.
            path.removeLast();
        }
        return true;
    };
    if (!walk(folder))
        return {};
    return seen;
}

// Paths come back relative to src/, the form in which the table names its folders. The directory
// iterator promises no order, so the list is sorted to keep the messages in a steady one.
QStringList SourceFiles(const QString& root)
{
    QStringList out;
    QDirIterator it(root + QStringLiteral("/src"), QDir::Files, QDirIterator::Subdirectories);
    static const QRegularExpression source(QStringLiteral("\\.(h|hpp|cpp|cc|in)$"));
    while (it.hasNext()) {
        const QString path = it.next();
        if (source.match(path).hasMatch())
            out << QDir(root + QStringLiteral("/src")).relativeFilePath(path);
    }
    out.sort();
    return out;
}

// The drawn folder a file of src/ belongs to: the longest drawn folder holding it.
QString FolderOf(const Drawing& d, const QString& relPath)
{
    // The slash added to the key keeps a folder core from claiming corelib/x.h. For
    // core/ui/Ventana.h both core and core/ui match and the longer wins. The result is empty when
    // no drawn folder holds the file.
    QString best;
    for (auto it = d.layers.cbegin(); it != d.layers.cend(); ++it)
        if (relPath.startsWith(it.key() + QLatin1Char('/')) && it.key().size() > best.size())
            best = it.key();
    return best;
}

// One include line as written, before it is decided what it refers to. The line number counts from
// 1 and goes into the messages.
struct Include {
    int line = 0;
    QString name;
    bool angled = false;
};

// Reads the text without preprocessing it, so an include under an #if counts whether or not it is
// compiled. One behind // does not match, because only blanks may come before the #.
QList<Include> Includes(const QString& root, const QString& relPath)
{
    QList<Include> out;
    QFile f(root + QStringLiteral("/src/") + relPath);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return out;
    static const QRegularExpression re(QStringLiteral("^\\s*#\\s*include\\s*([<\"])([^>\"]+)[>\"]"));
    QTextStream in(&f);
    for (int n = 1; !in.atEnd(); ++n) {
        const QRegularExpressionMatch m = re.match(in.readLine());
        if (m.hasMatch())
            out << Include{n, m.captured(2).trimmed(), m.captured(1) == QLatin1String("<")};
    }
    return out;
}

// The library whose header this is, or "" for the standard library, POSIX and Qt Core.
QString LibraryOf(const QString& header)
{
    static const QHash<QString, QString> named{{QStringLiteral("sqlite3.h"), QStringLiteral("SQLite")},
                                               {QStringLiteral("sqlite3ext.h"), QStringLiteral("SQLite")},
                                               {QStringLiteral("zip.h"), QStringLiteral("libzip")},
                                               {QStringLiteral("zipconf.h"), QStringLiteral("libzip")}};
    if (named.contains(header))
        return named.value(header);
    if (header.startsWith(QLatin1String("X11/")))
        return QStringLiteral("Xlib");
    // An include that names the module is settled by its prefix. A bare name such as QDialog or
    // QColor says nothing of its module, so it is looked up in the include folders of the Qt used
    // for the build. QString is in neither and falls through to the empty result.
    const struct {
        const char* module;
        const char* dir;
        const char* name;
    } qt[] = {{"QtWidgets", QT_WIDGETS_INCLUDE_DIR, "Qt Widgets"}, {"QtGui", QT_GUI_INCLUDE_DIR, "Qt Gui"}};
    for (const auto& m : qt) {
        const QString module = QLatin1String(m.module);
        if (header == module || header.startsWith(module + QLatin1Char('/')))
            return QLatin1String(m.name);
        if (header.startsWith(QLatin1Char('Q')) && !header.contains(QLatin1Char('/'))
            && QFileInfo::exists(QLatin1String(m.dir) + QLatin1Char('/') + header))
            return QLatin1String(m.name);
    }
    return {};
}

// Every file of the tree whose folder is not drawn, every folder stood on that is not drawn, and every
// drawn folder that holds no source (a stale row).
QStringList DrawingProblems(const Drawing& drawing, const QString& root)
{
    QStringList problems;
    // Folders that own at least one file by the longest match. A parent whose files all lie in
    // drawn subfolders owns none and is reported as stale.
    QSet<QString> used;
    for (const QString& file : SourceFiles(root)) {
        const QString folder = FolderOf(drawing, file);
        if (folder.isEmpty())
            problems << QStringLiteral("src/%1: its folder is not in the layer table").arg(file);
        else
            used.insert(folder);
    }
    for (auto it = drawing.layers.cbegin(); it != drawing.layers.cend(); ++it) {
        if (!used.contains(it.key()))
            problems << QStringLiteral("%1 is drawn but holds no source: a stale row").arg(it.key());
        for (const QString& below : it.value().standsOn)
            if (!drawing.layers.contains(below))
                problems << QStringLiteral("%1 stands on %2, which is not drawn").arg(it.key(), below);
    }
    // A row that names the same undrawn folder twice would give the same message twice.
    problems.removeDuplicates();
    return problems;
}

// Every include of a project header outside the including file's folder and the folders below it.
QStringList IncludeProblems(const Drawing& drawing, const QString& root)
{
    const QString src = root + QStringLiteral("/src/");
    QStringList problems;
    for (const QString& file : SourceFiles(root)) {
        const QString folder = FolderOf(drawing, file);
        // Without a folder there is no rule to apply; DrawingProblems already names such a file.
        if (folder.isEmpty())
            continue;
        QStringList cycle;
        // When the drawing loops, the set is empty and includes of lower folders are reported as
        // well. TheDrawingHasNoCycle then names the actual cause.
        const QSet<QString> below = Below(drawing, folder, &cycle);
        const QString fileDir = QFileInfo(file).path();
        for (const Include& inc : Includes(root, file)) {
            // A project header: beside the file (quoted), or a path under src/.
            QString target;
            // Follows the usual search of a quoted include: beside the file first, then from src/.
            // cleanPath resolves the dots, so core/ui/../Regla.h becomes core/Regla.h and is given
            // to core, not to core/ui.
            if (!inc.angled && QFileInfo::exists(src + fileDir + QLatin1Char('/') + inc.name))
                target = QDir::cleanPath(fileDir + QLatin1Char('/') + inc.name);
            else if (QFileInfo::exists(src + inc.name))
                target = QDir::cleanPath(inc.name);
            else if (!inc.angled) {
                // Qt's moc writes these files during the build, so they are not expected under
                // src/.
                if (!inc.name.endsWith(QLatin1String(".moc")) && !inc.name.startsWith(QLatin1String("moc_")))
                    problems << QStringLiteral("src/%1:%2: \"%3\" is not a file of src/")
                                    .arg(file)
                                    .arg(inc.line)
                                    .arg(inc.name);
                continue;
            } else {
                // An angled name that is not under src/ belongs to the system or a library, which
                // LibraryProblems judges.
                continue;
            }
            const QString targetFolder = FolderOf(drawing, target);
            // below already holds the folders reached through others, so an include may skip
            // levels on its way down. An undrawn target has an empty folder name, matches neither
            // test and is reported.
            if (targetFolder == folder || below.contains(targetFolder))
                continue;
            problems << QStringLiteral("src/%1:%2: %3 includes %4 (%5 is not below it)")
                            .arg(file)
                            .arg(inc.line)
                            .arg(folder, inc.name, targetFolder.isEmpty() ? QStringLiteral("undrawn") : targetFolder);
        }
    }
    return problems;
}

// Every header of SQLite, libzip, Xlib, Qt Gui or Qt Widgets included where the table does not allow it.
QStringList LibraryProblems(const Drawing& drawing, const QString& root)
{
    QStringList problems;
    for (const QString& file : SourceFiles(root)) {
        const QString folder = FolderOf(drawing, file);
        if (folder.isEmpty())
            continue;
        // Permission is not handed on: a folder standing on one that may use a library needs it in
        // its own row too. Indexing a const QMap returns a copy, which this reference to its
        // member keeps alive.
        const QSet<QString>& allowed = drawing.layers[folder].libraries;
        for (const Include& inc : Includes(root, file)) {
            // A quoted include is treated as a project header, and IncludeProblems reports it when
            // no such file exists in src/.
            if (!inc.angled)
                continue;
            const QString library = LibraryOf(inc.name);
            if (library.isEmpty() || allowed.contains(library))
                continue;
            problems << QStringLiteral("src/%1:%2: <%3> is %4, which %5 may not use")
                            .arg(file)
                            .arg(inc.line)
                            .arg(inc.name, library, folder);
        }
    }
    return problems;
}

// Reads the real drawing anew for each test. A failed ASSERT in SetUp keeps GoogleTest from
// running the test body, so no check works on a broken drawing.
class Layering : public ::testing::Test {
protected:
    void SetUp() override
    {
        drawing = ReadDrawing();
        ASSERT_TRUE(drawing.error.isEmpty()) << drawing.error.toStdString();
    }
    Drawing drawing;
};

TEST_F(Layering, EveryFolderOfTheSourcesIsDrawnAndEveryDrawnFolderHoldsSources)
{
    const QStringList problems = DrawingProblems(drawing, SourceRoot());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Layering, TheDrawingHasNoCycle)
{
    // Starts from every folder, because a loop need not be reachable from any particular one.
    for (auto it = drawing.layers.cbegin(); it != drawing.layers.cend(); ++it) {
        QStringList cycle;
        Below(drawing, it.key(), &cycle);
        EXPECT_TRUE(cycle.isEmpty()) << cycle.join(QStringLiteral(" -> ")).toStdString();
    }
}

TEST_F(Layering, IncludesStayInTheFolderOrBelowIt)
{
    const QStringList problems = IncludeProblems(drawing, SourceRoot());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

TEST_F(Layering, LibraryHeadersOnlyWhereTheTableAllowsThem)
{
    const QStringList problems = LibraryProblems(drawing, SourceRoot());
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
}

// A tree of its own for the check: the given files (path under the root, text) written out.
bool WriteTree(const QString& root, const QList<QPair<QString, QString>>& files)
{
    // Makes the missing parent folders of each file and stops at the first that cannot be made or
    // opened; what was written before stays.
    for (const auto& [path, text] : files) {
        const QString full = root + QLatin1Char('/') + path;
        if (!QDir().mkpath(QFileInfo(full).path()))
            return false;
        QFile f(full);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
            return false;
        f.write(text.toUtf8());
    }
    return true;
}

// The folders without windows: a window header or <QWidget> included in any of them, on the real
// drawing, fails both checks.
TEST(LayeringCheck, AWindowHeaderOrQWidgetInAWindowFreeCoreFails)
{
    const Drawing real = ReadDrawing();
    ASSERT_TRUE(real.error.isEmpty()) << real.error.toStdString();
    // Each name has to be a row of the table, which the loop asserts: otherwise the probe file
    // would fall to a parent folder or to none, and another rule would be tested.
    const char* const cores[] = {"shell", "declaration/model", "declaration/store", "registers/withholding",
                                 "registers/payments", "printing", "printing/spool", "management",
                                 "management/import", "installer", "tools"};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The window header has to exist in the tree. Otherwise the probes' include would be reported
    // as no file of src/, and the count of 1 would hold for the wrong reason.
    QList<QPair<QString, QString>> files{{QStringLiteral("src/shell/ui/Ventanas.h"), QStringLiteral("#pragma once\n")}};
    for (const char* core : cores) {
        ASSERT_TRUE(real.layers.contains(QLatin1String(core))) << core;
        files.append({QStringLiteral("src/%1/Sonda.h").arg(QLatin1String(core)),
                      QStringLiteral("#pragma once\n#include \"shell/ui/Ventanas.h\"\n#include <QWidget>\n")});
    }
    ASSERT_TRUE(WriteTree(dir.path(), files));
    const QStringList includes = IncludeProblems(real, dir.path());
    const QStringList libraries = LibraryProblems(real, dir.path());
    for (const char* core : cores) {
        // The path from src/ to the colon matches one probe only: the text for printing is not
        // found in messages about printing/spool.
        const QString file = QStringLiteral("src/%1/Sonda.h:").arg(QLatin1String(core));
        EXPECT_EQ(includes.filter(file).size(), 1) << core << " may include a window header";
        EXPECT_EQ(libraries.filter(file).size(), 1) << core << " may include <QWidget>";
    }
}

// The checks on a drawing of their own: a core and its windows, the core reaching up and using Qt
// Widgets, and a row whose folder is gone.
TEST(LayeringCheck, ACoreReachingItsWindowsOrWidgetsAndAStaleRowAreFound)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(WriteTree(dir.path(), {
                                          {QStringLiteral("docs/architecture.md"), QStringLiteral("<!-- layers:begin -->\n"
                                                                                                  "| folder | stands on | libraries |\n"
                                                                                                  "|---|---|---|\n"
                                                                                                  "| `core` | | |\n"
                                                                                                  "| `core/ui` | `core` | Qt Gui, Qt Widgets |\n"
                                                                                                  "| `gone` | | |\n"
                                                                                                  "<!-- layers:end -->\n")},
                                          {QStringLiteral("src/core/Regla.h"), QStringLiteral("#pragma once\n#include <QString>\n")},
                                          {QStringLiteral("src/core/Regla.cpp"), QStringLiteral("#include \"core/Regla.h\"\n#include \"core/ui/Ventana.h\"\n#include <QDialog>\n")},
                                          {QStringLiteral("src/core/ui/Ventana.h"), QStringLiteral("#pragma once\n#include \"core/Regla.h\"\n#include <QWidget>\n")},
                                      }));
    const Drawing d = ReadDrawing(dir.path());
    ASSERT_TRUE(d.error.isEmpty()) << d.error.toStdString();
    // Whole lists are compared here and below, so a false report fails the test as much as a
    // missed one.
    EXPECT_EQ(IncludeProblems(d, dir.path()),
              QStringList{QStringLiteral("src/core/Regla.cpp:2: core includes core/ui/Ventana.h (core/ui is not below it)")});
    EXPECT_EQ(LibraryProblems(d, dir.path()),
              QStringList{QStringLiteral("src/core/Regla.cpp:3: <QDialog> is Qt Widgets, which core may not use")});
    EXPECT_EQ(DrawingProblems(d, dir.path()), QStringList{QStringLiteral("gone is drawn but holds no source: a stale row")});
}

// The check itself: headers are told apart as the test means to.
TEST(LayeringCheck, RecognisesLibraryHeaders)
{
    // Covers each way of telling a header: by its exact name, by the X11/ or module prefix, and by
    // lookup in the Qt include folders. The last four must come out as no library.
    const struct {
        const char* header;
        const char* library;
    } cases[] = {
        {"sqlite3.h", "SQLite"},
        {"zip.h", "libzip"},
        {"X11/Xlib.h", "Xlib"},
        {"QWidget", "Qt Widgets"},
        {"QDialog", "Qt Widgets"},
        {"QtWidgets/QLabel", "Qt Widgets"},
        {"QColor", "Qt Gui"},
        {"QKeyEvent", "Qt Gui"},
        {"QString", ""},
        {"QFile", ""},
        {"vector", ""},
        {"unistd.h", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LibraryOf(QLatin1String(c.header)), QLatin1String(c.library)) << c.header;
}

} // namespace
