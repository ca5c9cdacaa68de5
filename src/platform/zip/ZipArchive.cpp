#include "platform/zip/ZipArchive.h"

namespace ziparc {

struct ZipReader::Impl {
    QString error = QStringLiteral("not implemented");
};

ZipReader::ZipReader(const QString&, const ZipLimits&) : d(std::make_unique<Impl>()) {}
ZipReader::ZipReader(const QByteArray&, const ZipLimits&) : d(std::make_unique<Impl>()) {}
ZipReader::~ZipReader() = default;
bool ZipReader::isOpen() const { return false; }
QString ZipReader::errorString() const { return d->error; }
QStringList ZipReader::names() const { return {}; }
bool ZipReader::contains(const QString&) const { return false; }
qint64 ZipReader::declaredSize(const QString&) const { return -1; }
bool ZipReader::readMember(const QString&, QByteArray* out, QString* error)
{
    if (out) out->clear();
    if (error) *error = d->error;
    return false;
}

} // namespace ziparc
