#include "platform/ini/Profile.h"

#include "platform/runtime/Codec.h"
#include "platform/runtime/SafeFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ini {

namespace {

struct Document {
    QStringList lines;
    QString eol = QStringLiteral("\n");
    bool exists = false;
};

Document load(const QString& file)
{
    Document doc;
    // A FIFO or a device at the name (or a link to one) is no INI: refused without waiting, as are a
    // file past the cap and one that is no text. Such a file reads as missing, and a write refuses to replace it.
    QByteArray bytes;
    if (rt::ReadRegularFile(file, kMaxFileBytes, &bytes) != rt::FileRead::Ok || !IsProfileText(bytes))
        return doc;
    doc.exists = true;
    const QString text = rt::DecodeExternal(bytes);
    if (text.contains(QLatin1String("\r\n")))
        doc.eol = QStringLiteral("\r\n");
    QString normal = text;
    normal.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normal.replace(u'\r', u'\n');
    doc.lines = normal.split(u'\n');
    if (!doc.lines.isEmpty() && doc.lines.last().isEmpty())
        doc.lines.removeLast(); // the final line break
    return doc;
}

bool save(const QString& file, const Document& doc)
{
    QString text;
    for (const QString& line : doc.lines)
        text += line + doc.eol;
    return rt::WriteFileAtomically(file, text.toUtf8()).ok();
}

// An exclusive lock on the side file of an INI file, held while it lives. The INI file itself cannot carry the
// lock: it is replaced by a rename at every write.
class SideLock {
public:
    explicit SideLock(const QString& file)
    {
        const QFileInfo fi(file);
        const QByteArray path = QFile::encodeName(fi.absolutePath() + QStringLiteral("/.") + fi.fileName()
                                                  + QStringLiteral(".lock"));
        // Only a regular file can carry the lock: anything else at the name (a FIFO, a folder, a link) is refused
        // without waiting on it, and the write is given up.
        const rt::Result<int> opened = rt::OpenRegularFile(QFile::decodeName(path), O_RDONLY | O_CREAT, rt::FileAccount::Any, 0666);
        if (!opened.ok())
            return;
        fd_ = *opened;
        // Another program may hold the lock for as long as it likes: wait for it no longer than the
        // databases wait for theirs, then give up the write. Writers that take turns replace the file each
        // time; while it changes the lock is changing hands, and that wait starts again, but the whole wait
        // never passes kLockTotalMs, whatever the holder does to the file.
        const QByteArray ini = QFile::encodeName(file);
        auto version = [&ini] {
            struct stat info {};
            if (::stat(ini.constData(), &info) != 0)
                return std::pair<qint64, qint64>(-1, -1);
            return std::pair<qint64, qint64>(qint64(info.st_ino), qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec);
        };
        auto vista = version();
        QDeadlineTimer plazo(kLockTimeoutMs);
        const QDeadlineTimer tope(kLockTotalMs);
        int rc;
        for (;;) {
            rc = ::flock(fd_, LOCK_EX | LOCK_NB);
            if (rc == 0 || (errno != EINTR && errno != EWOULDBLOCK))
                break;
            if (errno == EINTR)
                continue;
            const auto ahora = version();
            if (ahora != vista) {
                vista = ahora;
                plazo.setRemainingTime(kLockTimeoutMs);
            }
            if (plazo.hasExpired() || tope.hasExpired())
                break;
            QThread::msleep(unsigned(std::clamp<qint64>(std::min(plazo.remainingTime(), tope.remainingTime()), 1, 20)));
        }
        if (rc != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~SideLock()
    {
        if (fd_ >= 0)
            ::close(fd_); // releases the lock
    }
    SideLock(const SideLock&) = delete;
    SideLock& operator=(const SideLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

// Reads the file under its lock, lets `change` edit it, and writes it back when the lines differ.
bool modify(const QString& file, IfMissing ifMissing, const std::function<bool(Document&)>& change)
{
    const SideLock lock(file);
    if (!lock.held())
        return false;
    Document doc = load(file);
    if (!doc.exists && QFileInfo::exists(file))
        return false; // present but unreadable: never overwrite it blindly
    if (!doc.exists && ifMissing == IfMissing::Refuse)
        return false;
    const QStringList before = doc.lines;
    if (!change(doc))
        return false;
    if (doc.exists && doc.lines == before)
        return true;
    return save(file, doc);
}

// Section name of a "[name]" line, or a null string for any other line.
QString sectionOf(const QString& line)
{
    const QString t = line.trimmed();
    if (!t.startsWith(u'['))
        return QString();
    const qsizetype close = t.indexOf(u']');
    const QString name = (close < 0 ? t.mid(1) : t.mid(1, close - 1)).trimmed();
    return name.isNull() ? QStringLiteral("") : name;
}

bool isComment(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

// Key of a "key=value" line (trimmed), or a null string.
QString keyOf(const QString& line, QString* value = nullptr)
{
    if (isComment(line))
        return QString();
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return QString();
    if (value) {
        QString v = line.mid(eq + 1).trimmed();
        if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    const QString k = line.left(eq).trimmed();
    return k.isNull() ? QStringLiteral("") : k;
}

bool same(const QString& a, const QString& b)
{
    return a.compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// [first line after the header, end) of the first section with that name; begin = -1 when absent.
std::pair<qsizetype, qsizetype> findSection(const Document& doc, const QString& section)
{
    for (qsizetype i = 0; i < doc.lines.size(); ++i) {
        const QString name = sectionOf(doc.lines[i]);
        if (name.isNull() || !same(name, section))
            continue;
        qsizetype end = i + 1;
        while (end < doc.lines.size() && sectionOf(doc.lines[end]).isNull())
            ++end;
        return {i + 1, end};
    }
    return {-1, -1};
}

qsizetype findKey(const Document& doc, qsizetype begin, qsizetype end, const QString& key)
{
    for (qsizetype i = begin; i < end; ++i) {
        const QString k = keyOf(doc.lines[i]);
        if (!k.isNull() && same(k, key))
            return i;
    }
    return -1;
}

bool hasLineBreak(const QString& s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

} // namespace

bool IsProfileText(const QByteArray& bytes)
{
    return !bytes.contains('\0') && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF");
}

QString ReadProfileString(const QString& file, const QString& section, const QString& key,
                          const QString& defaultValue)
{
    const Document doc = load(file);
    const auto [begin, end] = findSection(doc, section);
    if (begin < 0)
        return defaultValue;
    const qsizetype at = findKey(doc, begin, end, key);
    if (at < 0)
        return defaultValue;
    QString value;
    keyOf(doc.lines[at], &value);
    return value;
}

QString ReadProfileString(const QString& file, const QString& section, const QString& key)
{
    return ReadProfileString(file, section, key, QString(""));
}

QStringList ReadProfileKeys(const QString& file, const QString& section)
{
    const Document doc = load(file);
    const auto [begin, end] = findSection(doc, section);
    QStringList keys;
    for (qsizetype i = begin; begin >= 0 && i < end; ++i) {
        const QString k = keyOf(doc.lines[i]);
        if (!k.isNull() && !k.isEmpty())
            keys.append(k);
    }
    return keys;
}

bool HasProfileSection(const QString& file, const QString& section)
{
    return findSection(load(file), section).first >= 0;
}

bool WriteProfileString(const QString& file, const QString& section, const QString& key, const QString& value,
                        IfMissing ifMissing)
{
    // A line break, a '=' in the key or a ']' in the section would change the file's structure.
    if (section.trimmed().isEmpty() || key.trimmed().isEmpty() || hasLineBreak(section) || hasLineBreak(key)
        || hasLineBreak(value) || key.contains(u'=') || section.contains(u']'))
        return false;
    if (!QFileInfo(QFileInfo(file).absolutePath()).isDir())
        return false;
    return modify(file, ifMissing, [&](Document& doc) {
        const QString line = key.trimmed() + u'=' + value;
        const auto [begin, end] = findSection(doc, section);
        if (begin < 0) {
            doc.lines.append(u'[' + section.trimmed() + u']');
            doc.lines.append(line);
            return true;
        }
        const qsizetype at = findKey(doc, begin, end, key);
        if (at >= 0) {
            // Left as it is when it already reads back as the new line would.
            QString current, wanted;
            keyOf(doc.lines[at], &current);
            keyOf(QStringLiteral("k=") + value, &wanted);
            if (current != wanted)
                doc.lines[at] = keyOf(doc.lines[at]) + u'=' + value;
        } else {
            qsizetype insertAt = end;
            while (insertAt > begin && doc.lines[insertAt - 1].trimmed().isEmpty())
                --insertAt;
            doc.lines.insert(insertAt, line);
        }
        return true;
    });
}

QString LocateIni(const QString& bareName)
{
    QString folder = qEnvironmentVariable("WINDIR");
    if (folder.isEmpty())
        folder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (folder.isEmpty())
        folder = QDir::homePath() + QLatin1String("/.config");
    // Absolute from the start: a program that later changes folder keeps finding the same file.
    const QDir dir(QDir(folder).absolutePath());
    QString exact = dir.filePath(bareName);
    if (QFileInfo::exists(exact))
        return exact;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& e : entries)
        if (e.compare(bareName, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return exact;
}

} // namespace ini
