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

#include <sys/stat.h>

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
    EXPECT_EQ(QDir(home.out).entryList(QDir::Files | QDir::NoSymLinks), QStringList({"bank.ard", "own-2.bmp"}));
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
