#include "HostFixture.h"

#include "platform/ini/Profile.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

const QString HostFixture::kUser = QStringLiteral("tstuser1");
const QString HostFixture::kPassword = QStringLiteral("tstpass1");

namespace {

db::FieldDef text(const char* name, int size)
{
    db::FieldDef f;
    f.name = QLatin1String(name);
    f.type = db::FieldType::Text;
    f.size = size;
    f.allowZeroLength = true;
    return f;
}

db::FieldDef num(const char* name, db::FieldType type)
{
    db::FieldDef f;
    f.name = QLatin1String(name);
    f.type = type;
    return f;
}

} // namespace

HostFixture::HostFixture()
{
    iniPath = windir.path() + QStringLiteral("/KV000.INI");
    sysPath = host.path() + QLatin1Char('/');
    dbPath = sysPath + QStringLiteral("KV000.db");
    ini::WriteProfileString(iniPath, QStringLiteral("Options"), QStringLiteral("SysPath"), sysPath);
    ini::WriteProfileString(iniPath, QStringLiteral("Options"), QStringLiteral("DBName"), QStringLiteral("KV000.db"));
    EXPECT_TRUE(db::WriteLogonFile(windir.path(), kUser, kPassword));
    EXPECT_TRUE(db::Database::createWorkgroup(sysPath + QStringLiteral("KV000.MDW"), kUser, kPassword).ok());
    QDir(host.path()).mkpath(QStringLiteral("tmp"));

    auto db = db::Database::create(dbPath);
    EXPECT_TRUE(db != nullptr);
    if (!db)
        return;
    db::TableDef param{QStringLiteral("PARAM"),
                       {text("Numero", 3), text("Argumento", 15), text("Funcion", 255), text("Correl_Param", 3)},
                       QStringLiteral("PK_PARAM"),
                       {QStringLiteral("Numero"), QStringLiteral("Argumento")}};
    db::TableDef reportes{QStringLiteral("reportes"),
                          {text("codrep", 6), text("descripcion", 60), num("tipo", db::FieldType::Byte)},
                          QStringLiteral("PK_reportes"),
                          {QStringLiteral("codrep")}};
    db::TableDef envio{QStringLiteral("envio_t"),
                       {text("formulario", 4), text("tabla_o", 30), text("tabla_d", 30), text("tabla_ext", 30),
                        num("indice", db::FieldType::Byte), num("obliga", db::FieldType::Byte),
                        num("c_tip_doc_d", db::FieldType::Byte), num("c_doc_id_d", db::FieldType::Double),
                        num("c_Formulario", db::FieldType::Double), num("c_periodo", db::FieldType::Double),
                        num("c_estado", db::FieldType::Double), num("c_envio", db::FieldType::Double),
                        num("c_semana", db::FieldType::Double)},
                       QStringLiteral("PK_envio_t"),
                       {QStringLiteral("formulario"), QStringLiteral("tabla_o")}};
    for (const db::TableDef& t : {param, reportes, envio})
        EXPECT_TRUE(db->tableDefs().createTable(t).ok()) << t.name.toStdString();
    QFile shipped(QStringLiteral(ENV744_SOURCE));
    EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
    writeLoadFile(shipped.readAll());
}

std::unique_ptr<db::Database> HostFixture::open() const
{
    db::DbError e;
    auto db = db::Database::open(dbPath, sysPath + QStringLiteral("KV000.MDW"), kUser, kPassword, &e);
    EXPECT_TRUE(db != nullptr) << e.number << " " << e.description.toStdString();
    return db;
}

void HostFixture::writeLoadFile(const QByteArray& contents) const
{
    QFile f(sysPath + QStringLiteral("tmp/env744.txt"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(contents);
}

void HostFixture::setSysPath(const QString& value) const
{
    ini::WriteProfileString(iniPath, QStringLiteral("Options"), QStringLiteral("SysPath"), value);
}

QStringList Column(db::Database& db, const QString& sql, const QVariantList& params)
{
    QStringList out;
    db::DbError e;
    auto rs = db.openRecordset(sql, params, db::RecordsetType::Snapshot, &e);
    EXPECT_TRUE(rs && e.ok()) << sql.toStdString() << ": " << e.description.toStdString();
    if (!rs)
        return out;
    for (; !rs->Eof(); rs->MoveNext())
        out << rs->Fields(0).toString();
    return out;
}

int Count(db::Database& db, const QString& sql, const QVariantList& params)
{
    return db.scalar(sql, params).toInt();
}
