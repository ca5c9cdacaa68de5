#pragma once

#include "platform/runtime/Result.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

// Reads members of a ZIP archive into memory. Member names are only compared with the names asked
// for; they never become file-system paths.
namespace ziparc {

struct ZipLimits {
    int maxEntries = 64;
    qint64 maxMemberSize = 16 * 1024 * 1024; // uncompressed bytes of one member
    qint64 maxTotalSize = 64 * 1024 * 1024;  // uncompressed bytes of all members together
};

class ZipReader {
public:
    explicit ZipReader(const QString& path, const ZipLimits& limits = ZipLimits());
    explicit ZipReader(const QByteArray& data, const ZipLimits& limits = ZipLimits());
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // False when the archive could not be opened or breaks a cap; errorString() says why.
    [[nodiscard]] bool isOpen() const;
    [[nodiscard]] QString errorString() const;

    // Member names in archive order (directories included, ending in "/").
    [[nodiscard]] QStringList names() const;
    [[nodiscard]] bool contains(const QString& exactName) const;
    // The stored names of every member whose last part (after the last "/" or "\\") equals baseName, as an
    // unpacking that drops the archive's folders would name it, in archive order. Folders never match.
    [[nodiscard]] QStringList findMembers(const QString& baseName, Qt::CaseSensitivity cs = Qt::CaseSensitive) const;

    // Reads the member whose name equals exactName (case-sensitive). The size caps are checked
    // against the declared size and again while reading. A failure gives a clear text.
    [[nodiscard]] rt::Result<QByteArray> readMember(const QString& exactName);

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

} // namespace ziparc
