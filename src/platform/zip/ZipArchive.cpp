/*
 * Opens a ZIP archive from a file or a byte array through libzip and hands out its members as
 * bytes in memory, under caps on entries and sizes. Both constructors end in scan(), which walks
 * the directory once and keeps names and declared sizes in two parallel lists, whose position is
 * also libzip's entry index. readMember() turns a name into that index, unpacks the entry and adds
 * its size to a total that later reads share. A failure while opening goes through fail(), which
 * leaves no archive and empty lists.
 */
#include "platform/zip/ZipArchive.h"

#include "platform/runtime/SafeFile.h"

#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

namespace ziparc {

namespace {

// Writes the plain byte count, with no conversion: a cap of 16 * 1024 * 1024 reads "16777216
// bytes".
QString mib(qint64 bytes)
{
    return QString::number(bytes) + QStringLiteral(" bytes");
}

} // namespace

struct ZipReader::Impl {
    ZipLimits limits;
    QByteArray buffer; // the archive itself when opened from memory; must outlive 'archive'
    zip_t* archive = nullptr;
    QString error;
    QStringList names;
    QList<qint64> sizes;
    qint64 totalRead = 0;

    ~Impl()
    {
        // Runs before the members are destroyed, so libzip lets go of the archive while buffer
        // still exists. zip_discard writes nothing back.
        if (archive)
            zip_discard(archive);
    }

    // With archive null, isOpen() is false and readMember() gives this same text; the emptied
    // lists match no name.
    void fail(const QString& text)
    {
        error = text;
        if (archive) {
            zip_discard(archive);
            archive = nullptr;
        }
        names.clear();
        sizes.clear();
    }

    void openError(int code)
    {
        zip_error_t ze;
        zip_error_init_with_code(&ze, code);
        fail(QStringLiteral("Cannot open the ZIP archive: ") + QString::fromUtf8(zip_error_strerror(&ze)));
        zip_error_fini(&ze);
    }

    void scan()
    {
        const zip_int64_t count = zip_get_num_entries(archive, 0);
        if (count < 0) {
            fail(QStringLiteral("Cannot read the ZIP archive's directory."));
            return;
        }
        if (count > limits.maxEntries) {
            fail(QStringLiteral("The ZIP archive has %1 entries; at most %2 are allowed.")
                     .arg(count)
                     .arg(limits.maxEntries));
            return;
        }
        qint64 total = 0;
        for (zip_int64_t i = 0; i < count; ++i) {
            zip_stat_t st;
            zip_stat_init(&st);
            if (zip_stat_index(archive, zip_uint64_t(i), 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME)) {
                fail(QStringLiteral("Cannot read entry %1 of the ZIP archive.").arg(i + 1));
                return;
            }
            // An entry without a stated size counts as 0 here and passes the declared-size checks;
            // readMember() then bounds it by the bytes that come out.
            const qint64 size = (st.valid & ZIP_STAT_SIZE) ? qint64(st.size) : 0;
            // libzip's size is unsigned: one above INT64_MAX would turn negative as a qint64 and
            // lower the total, so it is refused.
            if (size < 0 || (st.valid & ZIP_STAT_SIZE && st.size > zip_uint64_t(INT64_MAX))) {
                fail(QStringLiteral("Entry %1 of the ZIP archive has an invalid size.").arg(i + 1));
                return;
            }
            names.append(QString::fromUtf8(st.name));
            sizes.append(size);
            // One entry adds at most one byte more than the cap, enough to exceed it without
            // overflowing the sum. With a cap of 100 and 60 already counted, an entry of 5000 adds
            // 101, giving 161, and the archive is refused.
            total += std::min<qint64>(size, limits.maxTotalSize + 1);
            if (total > limits.maxTotalSize) {
                fail(QStringLiteral("The ZIP archive's contents exceed %1 in all.").arg(mib(limits.maxTotalSize)));
                return;
            }
        }
    }

    // Exact match, and the first one wins: of two entries with the same name, readMember() reads
    // the earlier.
    qsizetype indexOf(const QString& name) const
    {
        for (qsizetype i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return i;
        return -1;
    }
};

ZipReader::ZipReader(const QString& path, const ZipLimits& limits) : d(std::make_unique<Impl>())
{
    d->limits = limits;
    // Only a regular file is read: a FIFO, a device or a folder at the name is refused before anything waits on it.
    // The archive is the preparer's choice, so a link to one is followed to the file it names.
    const QString real = QFileInfo(path).canonicalFilePath();
    // canonicalFilePath() is empty when nothing exists at the path; the path as given is then
    // tried, so that the refusal carries its reason.
    const rt::Result<int> fd = rt::OpenRegularFile(real.isEmpty() ? path : real, O_RDONLY);
    if (!fd.ok()) {
        d->fail(QStringLiteral("Cannot open the ZIP archive: ") + path + QLatin1Char(' ') + fd.reason());
        return;
    }
    // libzip takes a file of no bytes for an empty archive; for us it is no archive at all.
    struct stat st {};
    if (::fstat(*fd, &st) == 0 && st.st_size == 0) {
        ::close(*fd);
        d->fail(QStringLiteral("Cannot open the ZIP archive: the file is empty."));
        return;
    }
    int code = 0;
    d->archive = zip_fdopen(*fd, 0, &code); // the descriptor is the archive's from here on
    if (!d->archive) {
        ::close(*fd); // left to us when the opening fails
        d->openError(code);
        return;
    }
    d->scan();
}

ZipReader::ZipReader(const QByteArray& data, const ZipLimits& limits) : d(std::make_unique<Impl>())
{
    d->limits = limits;
    d->buffer = data;
    if (data.isEmpty()) {
        d->fail(QStringLiteral("Cannot open the ZIP archive: the file is empty."));
        return;
    }
    zip_error_t ze;
    zip_error_init(&ze);
    // libzip gets a pointer into buffer, not a copy, and the 0 tells it not to free the bytes, so
    // buffer must stay unchanged while the archive is open.
    zip_source_t* src = zip_source_buffer_create(d->buffer.constData(), zip_uint64_t(d->buffer.size()), 0, &ze);
    if (src)
        d->archive = zip_open_from_source(src, ZIP_RDONLY, &ze);
    if (!d->archive) {
        // The source belongs to the archive only once the opening succeeds; after a failure it is
        // still ours to free.
        if (src)
            zip_source_free(src);
        d->fail(QStringLiteral("Cannot open the ZIP archive: ") + QString::fromUtf8(zip_error_strerror(&ze)));
    } else {
        d->scan();
    }
    zip_error_fini(&ze);
}

ZipReader::~ZipReader() = default;

bool ZipReader::isOpen() const
{
    return d->archive != nullptr;
}

QString ZipReader::errorString() const
{
    return d->error;
}

QStringList ZipReader::names() const
{
    return d->names;
}

bool ZipReader::contains(const QString& exactName) const
{
    return d->indexOf(exactName) >= 0;
}

QStringList ZipReader::findMembers(const QString& baseName, Qt::CaseSensitivity cs) const
{
    QStringList found;
    if (baseName.isEmpty())
        return found;
    for (const QString& name : d->names) {
        // With no separator cut is -1 and the whole name is compared. For "a/b.xml" cut is 1 and
        // "b.xml" is compared; for "a/" cut is 1, the last position, and the entry is skipped.
        const qsizetype cut = std::max(name.lastIndexOf(u'/'), name.lastIndexOf(u'\\'));
        if (cut == name.size() - 1)
            continue; // a folder
        if (QStringView(name).mid(cut + 1).compare(baseName, cs) == 0)
            found << name;
    }
    return found;
}

rt::Result<QByteArray> ZipReader::readMember(const QString& exactName)
{
    QByteArray data;
    auto failed = [](const QString& text) -> rt::Result<QByteArray> { return rt::Fail(text); };
    if (!d->archive)
        return failed(d->error.isEmpty() ? QStringLiteral("The ZIP archive is not open.") : d->error);
    const qsizetype index = d->indexOf(exactName);
    if (index < 0)
        return failed(QStringLiteral("The ZIP archive has no member named \"%1\".").arg(exactName));
    const qint64 declared = d->sizes[index];
    const qint64 memberCap = d->limits.maxMemberSize;
    // What earlier completed reads leave of the total cap; reading the same member again counts
    // again. With the default 64 MiB, three reads of 16 MiB leave 16 MiB.
    const qint64 totalLeft = d->limits.maxTotalSize - d->totalRead;
    if (declared > memberCap)
        return failed(QStringLiteral("The member \"%1\" is %2; at most %3 are allowed.")
                          .arg(exactName, mib(declared), mib(memberCap)));
    if (declared > totalLeft)
        return failed(QStringLiteral("Reading \"%1\" would exceed %2 read from the ZIP archive in all.")
                          .arg(exactName, mib(d->limits.maxTotalSize)));

    zip_file_t* file = zip_fopen_index(d->archive, zip_uint64_t(index), 0);
    if (!file)
        return failed(QStringLiteral("Cannot read the member \"%1\": %2")
                          .arg(exactName, QString::fromUtf8(zip_strerror(d->archive))));
    // The declared size is not trusted: the caps are checked again on what really comes out.
    const qint64 limit = std::min(memberCap, totalLeft);
    data.reserve(qsizetype(std::min<qint64>(declared, limit)));
    char chunk[65536];
    QString readError;
    for (;;) {
        const zip_int64_t n = zip_fread(file, chunk, sizeof chunk);
        if (n < 0) {
            readError = QStringLiteral("Cannot read the member \"%1\": %2")
                            .arg(exactName, QString::fromUtf8(zip_file_strerror(file)));
            break;
        }
        if (n == 0)
            break;
        // Tested before appending, so data never grows past limit. With a limit of 100000, a first
        // full chunk of 65536 fits; a second would make 131072 and ends the read.
        if (data.size() + n > limit) {
            readError = data.size() + n > memberCap
                            ? QStringLiteral("The member \"%1\" holds more than %2; at most that is allowed.")
                                  .arg(exactName, mib(memberCap))
                            : QStringLiteral("Reading \"%1\" would exceed %2 read from the ZIP archive in all.")
                                  .arg(exactName, mib(d->limits.maxTotalSize));
            break;
        }
        data.append(chunk, qsizetype(n));
    }
    zip_fclose(file);
    if (!readError.isEmpty())
        return failed(readError);
    d->totalRead += data.size();
    return data;
}

} // namespace ziparc
