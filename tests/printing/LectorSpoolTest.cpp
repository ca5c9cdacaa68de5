/*
 * Checks that spool text written by ImpLinea comes back from the reader as the same commands, and
 * that bad input is refused. One test writes a report into memory, reads it with LeeSpool, writes
 * the commands out again and compares the bytes; the others feed single lines to
 * InterpretaLineaSpool, contents to LeeSpool and paths to LeeArchivoSpool. A LecturaSpool carries
 * the commands read and, on failure, the line that stopped it, counted from 1, or 0 when the file
 * itself could not be read.
 */
#include "printing/ImpLinea.h"
#include "printing/LectorSpool.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <sys/stat.h>

using Tipo = ComandoSpool::Tipo;

TEST(LectorSpool, EscribirYLeerDevuelveLosMismosComandos)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    ImpLinea imp(&buffer);
    imp.iPaginaReporte = -1;
    imp.EscribeEtiqueta(EtiquetaSpool::Fuente);
    imp.EscribeEtiqueta(EtiquetaSpool::NumeroHojas(3));
    imp.EscribeEtiqueta(EtiquetaSpool::ColorDeclaracion);
    DatosCabecera d{"10123456781", "ÑAHUI CÓRDOVA", "87654321", "12345678", ""};
    // The sheet number starts at 0 and goes to both headers and then to the title. The title is
    // expected on sheet 1, so the header calls must advance this variable themselves.
    int hoja = 0;
    imp.EscribeCabecera(hoja, 150, "F0724EXTRANJ", d);
    imp.EscribeCabecera(hoja, 150, "F0724EXTRANJ", d);
    imp.EscribePos(2000, 2160, "  Título con blancos  ", true, 7, hoja);
    QString plano = "renglón plano";
    imp.EscribeLinea(plano);

    const LecturaSpool lectura = LeeSpool(buffer.data());
    ASSERT_TRUE(lectura.ok) << lectura.lineaError << " " << lectura.error.toStdString();
    // A closing line end would leave an empty last part; skipping it keeps the parts equal in
    // number to the commands.
    const QStringList lineas = QString::fromUtf8(buffer.data()).split("\r\n", Qt::SkipEmptyParts);
    ASSERT_EQ(lectura.comandos.size(), lineas.size());

    // Every command read back writes the same line again.
    QBuffer copia;
    copia.open(QIODevice::WriteOnly);
    ImpLinea otra(&copia);
    for (const ComandoSpool& c : lectura.comandos) {
        switch (c.tipo) {
        case Tipo::Texto:
            otra.EscribePos(c.x, c.y, c.texto, c.negrita, c.tamano, c.hoja);
            break;
        case Tipo::Cuadro:
            otra.EscribeCuadro(c.x, c.y, c.x2, c.y2, c.hoja);
            break;
        case Tipo::NuevaHoja:
            otra.EscribeNuevaHoja();
            break;
        default:
            // A tag line is rebuilt from its opening token: mid(2) drops the first two characters,
            // so the Orientacion token yields the name and its "!>" for the closing tag. A command
            // with fields between bars needs its own case above.
            otra.EscribeRenglon(c.token + c.texto + "<!/" + c.token.mid(2));
            break;
        }
    }
    EXPECT_EQ(copia.data(), buffer.data());

    EXPECT_EQ(lectura.comandos[0].tipo, Tipo::Fuente);
    EXPECT_EQ(lectura.comandos[0].texto, "Courier New");
    EXPECT_EQ(lectura.comandos[1].tipo, Tipo::NumeroHojas);
    EXPECT_EQ(lectura.comandos[2].tipo, Tipo::Color);
    quint32 color = 0;
    ASSERT_TRUE(ColorDeEtiqueta(lectura.comandos[2].texto, &color));
    EXPECT_EQ(color, 0x00FFFFC0u);
    // The plain line is the last command, so the title written just before it is second from the
    // end. Its outer blanks must survive the reading.
    const ComandoSpool& titulo = lectura.comandos[lectura.comandos.size() - 2];
    EXPECT_EQ(titulo.texto, "  Título con blancos  ");
    EXPECT_TRUE(titulo.negrita);
    EXPECT_EQ(titulo.hoja, 1);
}

TEST(LectorSpool, CamposDeCadaComando)
{
    struct Caso {
        QString linea;
        Tipo tipo;
        int x, y, x2, y2, tamano, hoja;
        QString texto;
        bool negrita;
    };
    // The fourth row fixes the lenient number reading: an empty x gives 0, "12abc" gives its
    // leading 12 and a size of 8.6 rounds to 9. Blanks around True are accepted, and an unknown
    // tag or command is read as Otro instead of failing.
    const Caso casos[] = {
        {"pPos|10|175|texto|False|8|0|", Tipo::Texto, 10, 175, 0, 0, 8, 0, "texto", false},
        {"pPosVerti|5|6|ABC| True |9|2|", Tipo::TextoVertical, 5, 6, 0, 0, 9, 2, "ABC", true},
        {"pCuadro|1|2|3|4|5|", Tipo::Cuadro, 1, 2, 3, 4, 0, 5, "", false},
        {"pPos||12abc|t|False|8.6|1|", Tipo::Texto, 0, 12, 0, 0, 9, 1, "t", false},
        {"pNuevaHoja", Tipo::NuevaHoja, 0, 0, 0, 0, 0, 0, "", false},
        {"<!Orientacion!>H<!/Orientacion!>", Tipo::Orientacion, 0, 0, 0, 0, 0, 0, "H", false},
        {"<!otra!>x<!/otra!>", Tipo::Otro, 0, 0, 0, 0, 0, 0, "x", false},
        {"pLinea|1|2|", Tipo::Otro, 0, 0, 0, 0, 0, 0, "", false},
    };
    for (const Caso& c : casos) {
        const rt::Result<ComandoSpool> leido = InterpretaLineaSpool(c.linea);
        ASSERT_TRUE(leido.ok()) << c.linea.toStdString() << leido.reason().toStdString();
        const ComandoSpool& cmd = leido.value();
        EXPECT_EQ(cmd.tipo, c.tipo) << c.linea.toStdString();
        EXPECT_EQ(cmd.x, c.x);
        EXPECT_EQ(cmd.y, c.y);
        EXPECT_EQ(cmd.x2, c.x2);
        EXPECT_EQ(cmd.y2, c.y2);
        EXPECT_EQ(cmd.tamano, c.tamano) << c.linea.toStdString();
        EXPECT_EQ(cmd.hoja, c.hoja);
        EXPECT_EQ(cmd.texto, c.texto);
        EXPECT_EQ(cmd.negrita, c.negrita);
    }
}

TEST(LectorSpool, LineasMalFormadasDetienenLaLectura)
{
    // In order: an empty line, text that is neither command nor tag, a bold flag that is neither
    // True nor False, a missing sheet field, and a coordinate of 40000, which is out of range.
    for (const QString& linea : {QString(""), QString("texto suelto"), QString("pPos|1|2|t|Quizas|8|0|"),
                                 QString("pPos|1|2|t|False|8|"), QString("pCuadro|1|2|3|40000|0|")}) {
        EXPECT_FALSE(InterpretaLineaSpool(linea).ok()) << linea.toStdString();
    }
    const LecturaSpool lectura = LeeSpool("pNuevaHoja\r\n\r\npNuevaHoja\r\n");
    EXPECT_FALSE(lectura.ok);
    EXPECT_EQ(lectura.lineaError, 2);
    EXPECT_EQ(lectura.comandos.size(), 1);
}

TEST(LectorSpool, ArchivoVacioYArchivoInexistente)
{
    // Empty contents are a valid report without commands, unlike an empty line inside one.
    const LecturaSpool vacio = LeeSpool(QByteArray());
    EXPECT_TRUE(vacio.ok);
    EXPECT_TRUE(vacio.comandos.isEmpty());
    EXPECT_FALSE(LeeArchivoSpool("/no/existe/00000001.PRN").ok);
}

// The reader takes only a regular file at the name itself, of a bounded size: a link (to a spool file
// or to a device), a device, a FIFO with no writer (which must not block) and a file past the cap all
// fail as a file that cannot be read (line 0), and a line past its cap fails as a malformed line.
TEST(LectorSpool, SoloArchivosComunesDeTamanoAcotado)
{
    QTemporaryDir dir;
    const QString bueno = dir.filePath("00000001.PRN");
    {
        // The inner block closes the file, so its contents are on disk before the reader opens it.
        QFile f(bueno);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("pPos|10|175|texto|False|8|0|\r\n");
    }
    const LecturaSpool leido = LeeArchivoSpool(bueno);
    ASSERT_TRUE(leido.ok) << leido.error.toStdString();
    EXPECT_EQ(leido.comandos.size(), 1);

    ASSERT_TRUE(QFile::link(bueno, dir.filePath("00000002.PRN")));
    ASSERT_TRUE(QFile::link("/dev/null", dir.filePath("00000003.PRN")));
    const QString fifo = dir.filePath("00000004.PRN");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString grande = dir.filePath("00000005.PRN");
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxArchivoSpool + 1)); // sparse: nothing is written
    }
    for (const QString& ruta : {dir.filePath("00000002.PRN"), dir.filePath("00000003.PRN"), QString("/dev/null"), fifo, grande}) {
        // The read runs on its own thread so that a reader stuck on the FIFO shows up as a
        // timeout. Capturing ruta by reference holds because the thread is done before the
        // iteration ends.
        auto lectura = std::async(std::launch::async, [&] { return LeeArchivoSpool(ruta); });
        // A future from std::async waits for its thread when destroyed, so leaving here without
        // releasing the reader would hang the whole test.
        if (lectura.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
            QFile escritor(ruta); // releases a reader that waits for a writer
            escritor.open(QIODevice::WriteOnly);
            lectura.wait();
            ADD_FAILURE() << "the reader waited on " << ruta.toStdString();
            continue;
        }
        const LecturaSpool l = lectura.get();
        EXPECT_FALSE(l.ok) << ruta.toStdString();
        EXPECT_EQ(l.lineaError, 0) << ruta.toStdString();
        EXPECT_TRUE(l.comandos.isEmpty()) << ruta.toStdString();
    }

    // The 23 characters are the rest of the line: 12 in "pPos|10|175|" and 11 in "|False|8|0|".
    // The line is then exactly at the cap, which does not count the line end.
    const QByteArray texto(kMaxLineaSpool - 23, 'x');
    const QByteArray cabe = "pPos|10|175|" + texto + "|False|8|0|";
    ASSERT_EQ(cabe.size(), kMaxLineaSpool);
    EXPECT_TRUE(LeeSpool(cabe + "\r\n").ok);
    // One more x puts the second line a single character past the cap; the command before it is
    // kept.
    const LecturaSpool largo = LeeSpool("pNuevaHoja\r\npPos|10|175|x" + texto + "|False|8|0|\r\n");
    EXPECT_FALSE(largo.ok);
    EXPECT_EQ(largo.lineaError, 2);
    EXPECT_EQ(largo.comandos.size(), 1);
}
