// The archive: its expected name, the shape test, and every refusal before a work table is touched.

#include "BaseImporta.h"

namespace {

TEST(NombreArchivo, KeyIsCheckCharacterFormAndSubstitutedDigits)
{
    ComponenteUtilitario u;
    const QString key = KeyNombreArchivo(u, QStringLiteral("10123456789"));
    ASSERT_EQ(key.size(), 15);
    EXPECT_EQ(key.mid(1, 3), QStringLiteral("744"));
    EXPECT_EQ(key.left(1), u.CaracterControl(key.mid(1)).right(1));
    EXPECT_NE(key.mid(4), QStringLiteral("10123456789")); // the digits are replaced
    // A character that is no digit reads as 0.
    EXPECT_EQ(KeyNombreArchivo(u, QStringLiteral("1012345678X")).mid(4, 10), key.mid(4, 10));
    EXPECT_EQ(KeyNombreArchivo(u, QStringLiteral("1012345678")), QString());
    EXPECT_EQ(NombreArchivoEsperado(u, QStringLiteral("123")), QStringLiteral(".zip"));
    EXPECT_EQ(NombreMiembro(QStringLiteral("K.zip"), 3), QStringLiteral("K.003"));
    EXPECT_EQ(NombreMiembro(QStringLiteral("K.zip"), 14), QStringLiteral("K.014"));
}

TEST(FormaMiembro, CountsSeparatorsUpToTheFirstBlankLine)
{
    struct Caso {
        const char* datos;
        int pipes;
        bool bien;
    } casos[] = {
        {"", 2, true},
        {"a|b|\r\n", 2, true},
        {"a|b|", 2, true},                       // last line without CR LF
        {"a|b|c|\r\n", 2, false},                // one too many
        {"a|\r\n", 2, false},                    // one too few
        {"a|b\r\n", 1, false},                   // last field without closing "|"
        {"  a|b|   \r\n", 2, true},              // blanks around do not matter
        {"a|b|\r\n   \r\nx|y|z|w\r\n", 2, true}, // lines after a blank one are not tested
        {"a|b|\r\nx|\r\na|b|\r\n", 2, false},    // a wrong line anywhere before it
        {"\r\na|b|c|\r\n", 2, true},
        {"a|b|\tx\r\n", 2, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CuentaPye(QByteArray(c.datos), c.pipes), c.bien) << c.datos;
}

class Rechazos : public BaseImporta {
protected:
    // Imports the archive and checks the message, its title and that the work tables did not move.
    void rechaza(const QByteArray& archivo, const QString& mensaje, bool tituloVentana = true,
                 const ziparc::ZipLimits& limites = LimitesPersonalizado())
    {
        if (!previa_) {
            filaPrevia();
            previa_ = true;
        }
        const QString antes = volcado();
        ImportaPersonalizado imp(entorno());
        const MiembrosPersonalizado leidos = LeeArchivoPersonalizado(archivo, nombreZip(), limites);
        const db::Result<Importacion> r = imp.Transferencia(leidos, "111");
        ASSERT_TRUE(r.ok()) << r.error().description.toStdString();
        EXPECT_EQ(*r, Importacion::ArchivoRechazado);
        const AvisoImportacion aviso = AvisoDeImportacion(r, leidos);
        EXPECT_EQ(aviso.texto, mensaje);
        EXPECT_EQ(aviso.tituloVentana, tituloVentana);
        EXPECT_EQ(volcado(), antes);
        // Nothing to post either.
        for (int m = 1; m <= 15; ++m)
            EXPECT_TRUE(imp.aTotales[m][2].isEmpty()) << m;
    }
    bool previa_ = false;
};

TEST_F(Rechazos, MissingMemberEvenTheOneNeverRead)
{
    for (int m : {1, 13, 14}) {
        auto sin = miembros;
        sin.erase(m);
        SCOPED_TRACE(m);
        rechaza(ConstruyeZip(entradas(sin)), QStringLiteral("No se encontraron los archivos"));
    }
}

TEST_F(Rechazos, ShapeErrorInAnyMemberWhateverTheIncomeTypes)
{
    for (int m : {2, 7, 13}) {
        auto mal = miembros;
        mal[m] += "a|b|c|d|e|f|g|h|i|j|k|\r\n";
        SCOPED_TRACE(m);
        rechaza(ConstruyeZip(entradas(mal)), QStringLiteral("El Archivo esta dañado"), false);
    }
}

TEST_F(Rechazos, NotAnArchiveOrDamagedMember)
{
    rechaza(QByteArray("esto no es un zip"), QStringLiteral("¡Ha ocurrido un error al descomprimir. Reintente la operación!."));
    rechaza(QByteArray(), QStringLiteral("¡Ha ocurrido un error al descomprimir. Reintente la operación!."));
    // A member whose bytes were changed after it was written fails its checksum.
    auto grande = miembros;
    grande[4] = QByteArray(20000, 'A'); // stored compressed; changing a byte breaks the stream or its CRC
    QByteArray z = ConstruyeZip(entradas(grande));
    const qsizetype i = z.indexOf(NombreMiembro(nombreZip(), 4).toLatin1());
    ASSERT_GT(i, 0);
    z[i + 40] = char(z[i + 40] ^ 0x55);
    rechaza(z, QStringLiteral("¡Ha ocurrido un error al descomprimir. Reintente la operación!."));
}

TEST_F(Rechazos, HostileNamesAreNeverTakenForMembers)
{
    // A folder entry named like a member is no member.
    {
        QList<EntradaZip> e = entradas(miembros);
        e[0].nombre += QLatin1Char('/');
        e[0].datos.clear();
        rechaza(ConstruyeZip(e), QStringLiteral("No se encontraron los archivos"));
    }
    // The same name twice: which entry is the member cannot be told.
    QList<EntradaZip> e = entradas(miembros);
    const QString nombre = e[2].nombre;
    QString otro = nombre;
    otro[0] = otro[0] == QLatin1Char('Z') ? QLatin1Char('Y') : QLatin1Char('Z');
    e.append({otro, "x|\r\n"});
    const QByteArray doble = Parchea(ConstruyeZip(e), otro.toLatin1(), nombre.toLatin1());
    rechaza(doble, QStringLiteral("El Archivo esta dañado"), false);
    // Entries beyond the cap on their count.
    QList<EntradaZip> muchas = entradas(miembros);
    for (int i = 0; i < 60; ++i)
        muchas.append({QStringLiteral("relleno%1.txt").arg(i), "x"});
    rechaza(ConstruyeZip(muchas), QStringLiteral("¡Ha ocurrido un error al descomprimir. Reintente la operación!."));
}

TEST_F(Rechazos, MembersUnderFoldersAreFoundByTheirNamesOnce)
{
    // Wherever the archive's folders put them, hostile ones included, the members are read by the
    // last part of their names; nothing is written anywhere.
    for (const QString& prefijo : {QStringLiteral("20100000001/"), QStringLiteral("../"), QStringLiteral("/tmp/"),
                                   QStringLiteral("a\\b\\")}) {
        QList<EntradaZip> e = entradas(miembros);
        for (EntradaZip& x : e)
            x.nombre = prefijo + x.nombre;
        SCOPED_TRACE(prefijo.toStdString());
        const MiembrosPersonalizado m = LeeArchivoPersonalizado(ConstruyeZip(e), nombreZip());
        ASSERT_TRUE(m.correcto()) << m.detalle.toStdString();
        for (int k = 1; k <= kMiembros; ++k)
            EXPECT_EQ(m.datos[k - 1], miembros.at(k)) << k;
    }
    // Two entries with one member's name in two folders: the file is damaged and nothing changes.
    for (const QString& carpeta : {QStringLiteral("otra/"), QStringLiteral("a/b/")}) {
        QList<EntradaZip> e = entradas(miembros);
        e.append({carpeta + e[2].nombre, "x|\r\n"});
        SCOPED_TRACE(carpeta.toStdString());
        rechaza(ConstruyeZip(e), QStringLiteral("El Archivo esta dañado"), false);
    }
}

TEST_F(Rechazos, OversizedMemberAndZipBomb)
{
    ziparc::ZipLimits limites = LimitesPersonalizado();
    limites.maxMemberSize = 1024 * 1024;
    limites.maxTotalSize = 2 * 1024 * 1024;
    // Declared too big.
    auto grande = miembros;
    grande[5] = QByteArray(3 * 1024 * 1024, ' ');
    rechaza(ConstruyeZip(entradas(grande)), QStringLiteral("¡Ha ocurrido un error al descomprimir. Reintente la operación!."),
            true, limites);
    // A bomb that declares a small size: the bytes actually inflated are what count.
    const QByteArray real = QByteArray(8 * 1024 * 1024, ' ');
    grande[5] = real;
    QByteArray z = ConstruyeZip(entradas(grande));
    const quint32 n = quint32(real.size());
    const QByteArray declarado(reinterpret_cast<const char*>(&n), 4); // little endian on this machine
    const quint32 poco = 100;
    z = Parchea(z, declarado, QByteArray(reinterpret_cast<const char*>(&poco), 4));
    rechaza(z, QStringLiteral("¡Ha ocurrido un error al descomprimir. Reintente la operación!."), true, limites);
}

TEST_F(Rechazos, ArchiveOnDiskReadsTheSame)
{
    const QString ruta = escribeZip(zip());
    const MiembrosPersonalizado m = LeeArchivoPersonalizado(ruta);
    ASSERT_TRUE(m.correcto()) << m.detalle.toStdString();
    EXPECT_EQ(m.datos[12], QByteArray("123|\r\n"));
    EXPECT_EQ(LeeArchivoPersonalizado(ruta + QStringLiteral("x")).mensaje(),
              QStringLiteral("¡Ha ocurrido un error al descomprimir. Reintente la operación!."));
}

} // namespace
