// Private and special files never travel: a foreign test or question file
// whose media fields name a private key, a link to it under a sound's name,
// a file outside its folder, the process's environment or a pipe gets none
// of them copied, embedded or put into a page by the real ardeno-tool, in
// any way in or out; each is named, and the status is 3. A real media file
// that only its owner may read stays so in its copy, and so does every file
// it went into. A dangling link planted in the output folder under a media
// name is never written through.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "ToolRun.h"
#include "TestFiles.h"

namespace {
const QByteArray kSecret = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA secret-marker\n";

ToolRun tool(const QStringList &args, const QString &cwd, const QByteArray &input = QByteArray())
{
    return runProgram(QStringLiteral(ARDENO_TOOL), args, cwd, input);
}

void write(const QString &path, const QByteArray &bytes, mode_t mode = 0644)
{
    writeBytes(path, bytes);
    ::chmod(QFile::encodeName(path).constData(), mode);
}

mode_t modeOf(const QString &path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

// Any file under `folder` holding the secret, as it is or in base64.
QStringList filesHoldingTheSecret(const QString &folder)
{
    QStringList found;
    const QByteArray base64 = kSecret.toBase64().left(40);
    for (const QFileInfo &f : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QByteArray bytes = readBytes(f.filePath());
        if (bytes.contains("secret-marker") || bytes.contains(base64))
            found << f.fileName();
    }
    return found;
}

// The attacker's home: a private key, a link to it named as a sound, a
// secret one folder up, a pipe named as a sound; and the teacher's own
// picture, readable only by its owner.
struct Home {
    QTemporaryDir dir;
    QString in, out;
    QString victim;   // where the link planted in `out` leads
    QStringList references;   // what the foreign files name as media
    Home()
    {
        QDir(dir.path()).mkpath("in/.ssh");
        QDir(dir.path()).mkpath("out");
        in = dir.filePath("in");
        out = dir.filePath("out");
        write(QDir(in).filePath(".ssh/id_rsa"), kSecret, 0600);
        QFile::link(QDir(in).filePath(".ssh/id_rsa"), QDir(in).filePath("key.mp3"));
        write(dir.filePath("secret.txt"), kSecret, 0600);
        ::mkfifo(QFile::encodeName(QDir(in).filePath("pipe.wav")).constData(), 0600);
        write(QDir(in).filePath("own.bmp"), readBytes(testData("pictures/redblue-40x30.bmp")), 0600);
        QDir(dir.path()).mkpath("victim");
        victim = dir.filePath("victim/.bash_aliases");
        QFile::link(victim, QDir(out).filePath("own.bmp"));
        references = {QDir(in).filePath(".ssh/id_rsa"), "key.mp3", "../secret.txt", "/proc/self/environ", "pipe.wav"};
    }
    QJsonObject test() const
    {
        QJsonArray records;
        for (const QString &r : references)
            records.append(QStringLiteral("t\u00A9Is this private?\u00A9%1\u00A9 0").arg(r));
        records.append(QStringLiteral("t\u00A9Is this my picture?\u00A9own.bmp\u00A9 0"));
        return {{"title", "Hostile"}, {"teacher", "Someone else"}, {"records", records}};
    }
};
}

TEST(PrivateFiles, NeverTravelThroughImport)
{
    Home home;
    QByteArray csv = "kind,question,a,b,c,d,answer,media\r\n";
    for (const QString &r : home.references)
        csv += "tf,Is this private?,,,,,true," + r.toUtf8() + "\r\n";
    csv += "tf,Is this my picture?,,,,,true,own.bmp\r\n";
    // A real photograph of the teacher's, outside the CSV's folder.
    const QString photo = home.dir.filePath("Pictures/IMG_0001.jpg");
    QDir().mkpath(QFileInfo(photo).path());
    write(photo, readBytes(testData("pictures/gradient-200x100.jpg")));
    csv += "tf,Is this my photo?,,,,,true," + photo.toUtf8() + "\r\n";
    write(QDir(home.in).filePath("bank.csv"), csv);
    const ToolRun r = tool({"import", QDir(home.in).filePath("bank.csv"), QDir(home.out).filePath("bank.ard")}, home.in);
    EXPECT_EQ(r.status, 3) << r.err.constData();
    for (const QString &ref : home.references)
        EXPECT_TRUE(r.err.contains(ref.toUtf8() + " was not taken")) << ref.toStdString() << "\n" << r.err.constData();
    for (const QString &ref : {QDir(home.in).filePath(".ssh/id_rsa"), QStringLiteral("../secret.txt"), photo})
        EXPECT_TRUE(r.err.contains(ref.toUtf8() + " was not taken: it is not inside the folder of \"bank.csv\""))
            << r.err.constData();
    EXPECT_TRUE(filesHoldingTheSecret(home.out).isEmpty());
    EXPECT_FALSE(QFile::exists(home.victim));
    EXPECT_EQ(QDir(home.out).entryList(QDir::Files | QDir::NoSymLinks), QStringList({"bank.ard", "own-2.bmp"})) << r.err.constData();
    EXPECT_EQ(modeOf(QDir(home.out).filePath("own-2.bmp")), mode_t(0600));
}

TEST(PrivateFiles, NeverTravelThroughAnyExport)
{
    Home home;
    const QString test = QDir(home.in).filePath("foreign.ard");
    ASSERT_EQ(tool({"save", test}, home.in, QJsonDocument(home.test()).toJson()).status, 0);
    for (const char *target : {"copy.ard", "bank.csv", "bank.xml", "quiz.html"}) {
        SCOPED_TRACE(target);
        const ToolRun r = tool({"export", test, QDir(home.out).filePath(target)}, home.in);
        EXPECT_EQ(r.status, 3) << r.err.constData();
        EXPECT_TRUE(filesHoldingTheSecret(home.out).isEmpty()) << filesHoldingTheSecret(home.out).join(' ').toStdString();
        EXPECT_TRUE(r.err.contains("pipe.wav")) << r.err.constData();
        EXPECT_TRUE(r.err.contains("key.mp3")) << r.err.constData();
        EXPECT_FALSE(QFile::exists(home.victim));
    }
    // The copy beside the .ard and the CSV, the XML and the page that hold
    // the teacher's picture: as private as it was.
    for (const char *file : {"own-2.bmp", "bank.xml", "quiz.html"})
        EXPECT_EQ(modeOf(QDir(home.out).filePath(file)), mode_t(0600)) << file;
}

// The swap aimed at the time between a check and a use: while the teacher
// imports a bank that names p.jpg a hundred times, another user of the
// shared folder swaps p.jpg with a link to the teacher's private photo, as
// fast as the system lets them (renameat2 RENAME_EXCHANGE). The photo never
// lands in the test, however the swaps fall.
TEST(PrivateFiles, AnImportRaceBringsNoPrivatePhotoIn)
{
    QTemporaryDir dir;
    const QDir home(dir.path());
    home.mkpath("shared");
    home.mkpath("Pictures");
    home.mkpath("out");
    const QByteArray shared = readBytes(testData("pictures/gradient-200x100.jpg"));
    QByteArray photo = shared;
    photo.insert(photo.size() - 2, "holiday-marker");   // another JPEG, the teacher's own
    write(home.filePath("Pictures/holiday.jpg"), photo, 0600);
    write(home.filePath("shared/p.jpg"), shared);
    ASSERT_TRUE(QFile::link(home.filePath("Pictures/holiday.jpg"), home.filePath("shared/swap")));
    QByteArray csv = "kind,question,a,b,c,d,answer,media\r\n";
    for (int i = 0; i < 100; ++i)
        csv += "tf,Picture " + QByteArray::number(i) + "?,,,,,true,p.jpg\r\n";
    write(home.filePath("shared/bank.csv"), csv);

    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    const QByteArray a = QFile::encodeName(home.filePath("shared/p.jpg")), b = QFile::encodeName(home.filePath("shared/swap"));
    std::thread attacker([&] {
        while (!stop)
            if (::syscall(SYS_renameat2, AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE) == 0)
                ++swaps;
    });
    for (int run = 0; run < 10; ++run) {
        const QString out = home.filePath(QStringLiteral("out/%1").arg(run));
        QDir().mkpath(out);
        tool({"import", home.filePath("shared/bank.csv"), QDir(out).filePath("bank.ard")}, home.filePath("shared"));
        for (const QFileInfo &f : QDir(out).entryInfoList(QDir::Files | QDir::Hidden))
            EXPECT_FALSE(readBytes(f.filePath()).contains("holiday-marker")) << "run " << run << ": " << f.fileName().toStdString();
    }
    stop = true;
    attacker.join();
    EXPECT_GT(swaps.load(), 100) << "the race was run";
}

// The output folder swapped for a link to the teacher's Documents while an
// export writes its file and sixty pictures beside it: the folder is opened
// once for the whole export, so every file lands in one folder, never some
// here and some there.
TEST(PrivateFiles, AnExportIsWrittenIntoOneFolderWhateverIsSwapped)
{
    QTemporaryDir dir;
    const QDir home(dir.path());
    home.mkpath("test");
    const QByteArray picture = readBytes(testData("pictures/redblue-40x30.bmp"));
    QJsonArray records;
    for (int i = 0; i < 60; ++i) {
        write(home.filePath(QStringLiteral("test/pic%1.bmp").arg(i)), picture);
        records.append(QStringLiteral("t\u00A9Picture %1?\u00A9pic%1.bmp\u00A9 0").arg(i));
    }
    const QString test = home.filePath("test/pictures.ard");
    ASSERT_EQ(tool({"save", test}, home.filePath("test"),
                   QJsonDocument(QJsonObject{{"title", "Pictures"}, {"teacher", "Me"}, {"records", records}}).toJson())
                  .status,
              0);
    for (int run = 0; run < 5; ++run) {
        const QString exp = home.filePath(QStringLiteral("shared/exp%1").arg(run));
        const QString documents = home.filePath(QStringLiteral("Documents%1").arg(run));
        const QString swap = home.filePath(QStringLiteral("shared/swap%1").arg(run));
        QDir().mkpath(exp);
        QDir().mkpath(documents);
        ASSERT_TRUE(QFile::link(documents, swap));
        std::atomic<bool> stop{false};
        const QByteArray a = QFile::encodeName(exp), b = QFile::encodeName(swap);
        std::thread attacker([&] {
            while (!stop)
                ::syscall(SYS_renameat2, AT_FDCWD, a.constData(), AT_FDCWD, b.constData(), RENAME_EXCHANGE);
        });
        tool({"export", test, QDir(exp).filePath("bank.csv")}, home.filePath("test"));
        stop = true;
        attacker.join();
        const QString real = QFileInfo(exp).isSymLink() ? swap : exp;
        const int here = int(QDir(real).entryList(QDir::Files).size());
        const int there = int(QDir(documents).entryList(QDir::Files).size());
        EXPECT_TRUE((here == 61 && there == 0) || (here == 0 && there == 61))
            << "run " << run << ": " << here << " in the shared folder, " << there << " in Documents";
    }
}
