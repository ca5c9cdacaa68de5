/*
 * Checks how ZipReader opens, lists, finds and reads members, and how it refuses archives it
 * should not accept. The tests that need a valid archive build one with libzip through buildZip,
 * then hand ZipReader either the path or the bytes from readFile, sometimes after altering those
 * bytes. Failures are expected in two places: at opening, seen in isOpen and errorString, or at a
 * single read, seen in the Result that readMember gives back. Many cases sit exactly at a limit
 * and one step past it, so a change in a comparison shows up at once.
 */
#include "platform/zip/ZipArchive.h"

#include "support/EntradasAjenas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zip.h>

#include <utility>
#include <vector>

using ziparc::ZipLimits;
using ziparc::ZipReader;

namespace {

using Members = std::vector<std::pair<QByteArray, QByteArray>>;

// Writes a ZIP with libzip; 'store' keeps the members uncompressed.
bool buildZip(const QString& path, const Members& members, bool store = false)
{
    int code = 0;
    // Truncating lets a test build a second archive at a path it has already used without the old
    // members staying in it.
    zip_t* z = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z)
        return false;
    for (const auto& [name, data] : members) {
        // The last argument, 0, tells libzip not to free the buffer. It does not copy it either,
        // so the bytes in members have to stay alive and unchanged until zip_close has read them.
        zip_source_t* src = zip_source_buffer(z, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t idx = zip_file_add(z, name.constData(), src, ZIP_FL_ENC_UTF_8);
        // A source belongs to the archive only once zip_file_add has succeeded. After a failure it
        // has to be freed here, and zip_discard then drops the archive without writing anything.
        if (idx < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, zip_uint64_t(idx), store ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    // libzip reads the sources, compresses them and writes the file only at this point, so a full
    // disk or a bad path may first show here.
    return zip_close(z) == 0;
}

// Gives an empty array when the file cannot be opened, so a test that depends on the contents has
// to check them.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// Overwrites four existing bytes with v, lowest byte first: 100 becomes 64 00 00 00 in hex. The
// array keeps its length, so offsets found before the call stay valid.
void putLe32(QByteArray& bytes, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((v >> (8 * i)) & 0xFF);
}

// gtest makes a new fixture for each test, so each has its own temporary folder and archives named
// a.zip in different tests never meet.
class Zip : public testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char* name = "a.zip") const { return dir.filePath(name); }
};

} // namespace

TEST_F(Zip, ListsAndReadsMembersByExactName)
{
    // The literal is split after \xb1 because a hex escape takes in all the hex digits that follow
    // it, and the letter a is one.
    const QByteArray text("RIF;NOMBRE\nV123;Pe\xc3\xb1"
                          "a\n");
    ASSERT_TRUE(buildZip(path(), {{"data/decl.txt", text}, {"../../evil.txt", "x"}, {"Empty.txt", ""}}));
    // The same checks run on an archive opened from its path and on one held in memory, so both
    // constructors must behave alike.
    for (bool fromMemory : {false, true}) {
        ZipReader zip = fromMemory ? ZipReader(readFile(path())) : ZipReader(path());
        ASSERT_TRUE(zip.isOpen()) << zip.errorString().toStdString();
        EXPECT_EQ(zip.names(), QStringList({"data/decl.txt", "../../evil.txt", "Empty.txt"}));
        const rt::Result<QByteArray> decl = zip.readMember("data/decl.txt");
        ASSERT_TRUE(decl.ok()) << decl.reason().toStdString();
        EXPECT_EQ(decl.value(), text);
        EXPECT_TRUE(decl.reason().isEmpty());
        // A name like a path is just a name: read into memory, nothing written anywhere.
        EXPECT_EQ(zip.readMember("../../evil.txt").valueOr("not read"), "x");
        const rt::Result<QByteArray> empty = zip.readMember("Empty.txt");
        ASSERT_TRUE(empty.ok());
        EXPECT_TRUE(empty.value().isEmpty());
        // Exact comparison: case and folder matter.
        EXPECT_FALSE(zip.readMember("empty.txt").ok());
        const rt::Result<QByteArray> noFolder = zip.readMember("decl.txt");
        EXPECT_FALSE(noFolder.ok());
        EXPECT_TRUE(noFolder.reason().contains("decl.txt"));
        EXPECT_EQ(zip.readMember("data/decl.txt").value().size(), text.size());
        EXPECT_FALSE(zip.readMember("none").ok());
    }
    EXPECT_FALSE(QFile::exists(dir.filePath("../evil.txt")));
}

TEST_F(Zip, MembersFoundByTheirNameWithoutFolders)
{
    // Three shapes of name: a folder entry ending in a slash, a member below it, and a member
    // whose folder is set off by a backslash.
    ASSERT_TRUE(buildZip(path(), {{"20100000001/", ""}, {"20100000001/P2012.001", "one"}, {"win\\P2012.002", "two"}}));
    ZipReader zip(path());
    ASSERT_TRUE(zip.isOpen()) << zip.errorString().toStdString();
    // What comes back is the full stored name, not the name searched for, so it can go straight to
    // readMember as the last check here does.
    EXPECT_EQ(zip.findMembers("P2012.001"), QStringList({"20100000001/P2012.001"}));
    EXPECT_EQ(zip.findMembers("P2012.002"), QStringList({"win\\P2012.002"}));
    EXPECT_TRUE(zip.findMembers("p2012.001").isEmpty());
    EXPECT_EQ(zip.findMembers("p2012.001", Qt::CaseInsensitive), QStringList({"20100000001/P2012.001"}));
    EXPECT_TRUE(zip.findMembers("20100000001").isEmpty()); // a folder is no member
    // The folder entry has nothing after its last slash, so a plain comparison of last parts would
    // match it with an empty name.
    EXPECT_TRUE(zip.findMembers("").isEmpty());
    // value(0) gives an empty string when the list is empty, where indexing would go out of range,
    // so a failed search ends as a failed comparison.
    EXPECT_EQ(zip.readMember(zip.findMembers("P2012.002").value(0)).valueOr("not read"), "two");
}

TEST_F(Zip, CapsOnEntriesAndSizes)
{
    Members many;
    // Names f0 to f64, which is 65 entries and one too many. Dropping the last one below leaves
    // 64, which must open.
    for (int i = 0; i < 65; ++i)
        many.push_back({QByteArray("f") + QByteArray::number(i), "x"});
    ASSERT_TRUE(buildZip(path("many.zip"), many));
    ZipReader tooMany(path("many.zip"));
    EXPECT_FALSE(tooMany.isOpen());
    EXPECT_TRUE(tooMany.errorString().contains("65 entries")) << tooMany.errorString().toStdString();
    EXPECT_TRUE(tooMany.names().isEmpty());
    many.pop_back();
    ASSERT_TRUE(buildZip(path("64.zip"), many));
    EXPECT_TRUE(ZipReader(path("64.zip")).isOpen());

    // 17 MiB of zeros compress to almost nothing: the default 16 MiB member cap refuses it.
    const QByteArray big(17 * 1024 * 1024, '\0');
    ASSERT_TRUE(buildZip(path("big.zip"), {{"big.bin", big}, {"small.txt", "ok"}}));
    // Shows that the file itself is small, so the refusal below can only come from the unpacked
    // size.
    EXPECT_LT(QFileInfo(path("big.zip")).size(), 1024 * 1024);
    ZipReader bomb(path("big.zip"));
    // A member over its cap does not close the whole archive: only reading that member fails, and
    // small.txt can still be read afterwards.
    ASSERT_TRUE(bomb.isOpen());
    const rt::Result<QByteArray> refused = bomb.readMember("big.bin");
    EXPECT_FALSE(refused.ok());
    EXPECT_TRUE(refused.reason().contains("big.bin") && refused.reason().contains("16777216"))
        << refused.reason().toStdString();
    EXPECT_TRUE(bomb.readMember("small.txt").ok());

    // The total cap: declared contents over the cap are refused at opening, reads are counted too.
    ZipLimits limits;
    // The two members declare 6 + 6 = 12 bytes. A cap of 10 refuses them at opening, while 12 is
    // just met and accepted; a third read would bring the count to 18.
    limits.maxTotalSize = 10;
    ASSERT_TRUE(buildZip(path("total.zip"), {{"a", "123456"}, {"b", "123456"}}));
    ZipReader overTotal(path("total.zip"), limits);
    EXPECT_FALSE(overTotal.isOpen());
    EXPECT_FALSE(overTotal.errorString().isEmpty());
    limits.maxTotalSize = 12;
    ZipReader atTotal(path("total.zip"), limits);
    ASSERT_TRUE(atTotal.isOpen());
    EXPECT_TRUE(atTotal.readMember("a").ok());
    EXPECT_TRUE(atTotal.readMember("b").ok());
    EXPECT_FALSE(atTotal.readMember("a").ok()); // a second read would pass the total
}

TEST_F(Zip, DeclaredSizeIsNotTrusted)
{
    const QByteArray payload(5000, 'A');
    ASSERT_TRUE(buildZip(path(), {{"m.txt", payload}}));
    QByteArray bytes = readFile(path());
    // Make the archive claim 100 bytes in the local header and in the central directory.
    ASSERT_TRUE(bytes.startsWith("PK\x03\x04"));
    // In the ZIP format the uncompressed size lies 22 bytes into the local header and 24 bytes
    // into the central directory entry. Both are changed so that the two records still agree with
    // each other.
    putLe32(bytes, 22, 100);
    const qsizetype central = bytes.indexOf("PK\x01\x02");
    ASSERT_GT(central, 0);
    putLe32(bytes, central + 24, 100);
    ZipLimits limits;
    // The cap lies between the claimed 100 bytes and the real 5000. The claim passes it, so the
    // refusal has to come from counting the bytes as they are unpacked.
    limits.maxMemberSize = 1000;
    ZipReader zip(bytes, limits);
    ASSERT_TRUE(zip.isOpen()) << zip.errorString().toStdString();
    const rt::Result<QByteArray> read = zip.readMember("m.txt");
    EXPECT_FALSE(read.ok());
    EXPECT_TRUE(read.reason().contains("more than 1000 bytes")) << read.reason().toStdString();
}

TEST_F(Zip, CorruptOrMissingArchivesGiveClearErrors)
{
    ZipReader missing(dir.filePath("none.zip"));
    EXPECT_FALSE(missing.isOpen());
    EXPECT_TRUE(missing.errorString().startsWith("Cannot open the ZIP archive")) << missing.errorString().toStdString();

    writeFile(path("junk.zip"), "this is not a zip archive at all, just some text that goes on for a while");
    ZipReader junk(path("junk.zip"));
    EXPECT_FALSE(junk.isOpen());
    EXPECT_FALSE(junk.errorString().isEmpty());
    // Reading from a reader that never opened must give an error with a reason, not an empty
    // success.
    const rt::Result<QByteArray> fromJunk = junk.readMember("x");
    EXPECT_FALSE(fromJunk.ok());
    EXPECT_FALSE(fromJunk.reason().isEmpty());

    // No bytes at all is refused both from memory and as a file of length zero.
    ZipReader empty(QByteArray{});
    EXPECT_FALSE(empty.isOpen());
    writeFile(path("empty.zip"), QByteArray());
    EXPECT_FALSE(ZipReader(path("empty.zip")).isOpen());

    // Truncated in the middle: the central directory is gone.
    const QByteArray text(4000, 'z');
    ASSERT_TRUE(buildZip(path(), {{"t.txt", text}}));
    const QByteArray whole = readFile(path());
    EXPECT_FALSE(ZipReader(whole.left(whole.size() / 2)).isOpen());

    // A damaged byte in stored data: the CRC check fails on reading.
    ASSERT_TRUE(buildZip(path("stored.zip"), {{"t.txt", text}}, true));
    QByteArray damaged = readFile(path("stored.zip"));
    // The text can be found in the file only because the member was stored; deflated data would
    // not contain it. It cannot be at 0, since a local header comes first.
    const qsizetype at = damaged.indexOf(text.left(100));
    ASSERT_GT(at, 0);
    // Changing one z to y keeps every length and offset, so the archive still opens and the fault
    // appears only when the member is read.
    damaged[at + 10] = 'y';
    ZipReader bad(damaged);
    ASSERT_TRUE(bad.isOpen());
    const rt::Result<QByteArray> damagedRead = bad.readMember("t.txt");
    EXPECT_FALSE(damagedRead.ok());
    EXPECT_TRUE(damagedRead.reason().contains("t.txt")) << damagedRead.reason().toStdString();
}

// Whatever is at the archive's name that is no regular file (a FIFO nobody writes, a folder, a device) is refused
// at once, naming what it is; the entry is left as it was.
TEST_F(Zip, AnythingButARegularFileIsRefusedWithoutWaiting)
{
    for (const kvtest::Entrada e : {kvtest::Entrada::Fifo, kvtest::Entrada::Carpeta, kvtest::Entrada::Dispositivo}) {
        SCOPED_TRACE(kvtest::NombreDe(e));
        // The number of the kind goes into the name, so each round of the loop works on an entry
        // of its own.
        const QString nombre = dir.filePath(QStringLiteral("entrada-%1.zip").arg(int(e)));
        const kvtest::EntradaPuesta puesta = kvtest::PonEntrada(e, nombre, QString());
        // A kind of entry that could not be set up is passed over after its reason is handed on,
        // and the loop still tries the remaining ones.
        if (!puesta.hecha) {
            kvtest::FaltaEnLaMaquina(puesta.falta);
            continue;
        }
        const QByteArray antes = kvtest::Huella(nombre);
        // Opening a FIFO for reading can block until a writer appears, so the opening is handed
        // over with a limit of 10000, and an empty result counts as having waited. If the reader
        // did open, the text is "open", which fails the checks on the message.
        const std::optional<QString> error = kvtest::EnUnHijo(
            [&nombre] {
                const ZipReader zip(nombre);
                return zip.isOpen() ? QStringLiteral("open") : zip.errorString();
            },
            10000);
        // This has to be an ASSERT, because the lines below look inside the optional.
        ASSERT_TRUE(error.has_value()) << "opening the archive waited";
        EXPECT_TRUE(error->startsWith(QStringLiteral("Cannot open the ZIP archive: ") + nombre)) << error->toStdString();
        EXPECT_TRUE(error->contains(kvtest::PalabrasDe(e))) << error->toStdString();
        EXPECT_EQ(kvtest::Huella(nombre), antes);
    }
}
