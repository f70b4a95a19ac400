// The one rule for files that travel with a test: real media of every kind
// pass; a private file under a media name, media of another kind, a file
// that is not media by name, and special files are refused with a reason; a
// copy never widens the source's permissions; comparing files never needs
// either in memory.
#include "document/MediaAdmission.h"

#include "NonRegularFiles.h"
#include "TestFiles.h"
#include "MediaBytes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(MediaAdmission, RealMediaOfEveryKindTravel)
{
    for (const char *file : {"media/tone.wav", "media/tune.mid", "media/tune.mp3", "media/clip320x240.avi",
                             "media/clip352x288.mpg", "pictures/redblue-40x30.bmp", "pictures/gradient-200x100.jpg",
                             "pictures/shapes.wmf", "pictures/shapes-plain.wmf"})
        EXPECT_EQ(MediaAdmission::refusal(testData(file)), QString()) << file;
}

TEST(MediaAdmission, AnythingElseIsRefusedWithItsReason)
{
    QTemporaryDir dir;
    const QByteArray key = "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA\n";
    writeBytes(dir.filePath("id_rsa"), key);
    QFile::link(dir.filePath("id_rsa"), dir.filePath("key.mp3"));
    writeBytes(dir.filePath("tone.mp3"), readBytes(testData("media/tone.wav")));
    writeBytes(dir.filePath("notes.jpg"), "Dear diary");
    writeBytes(dir.filePath("riff.avi"), QByteArray("RIFF\x24\0\0\0WAVE", 12));
    // Signatures whose headers say no more: a wave without its format chunk,
    // a MIDI header of no length, an ID3 tag of no version, a JPEG start
    // followed by no marker.
    writeBytes(dir.filePath("bare.wav"), QByteArray("RIFF\x24\0\0\0WAVE", 12) + QByteArray(100, 'x'));
    writeBytes(dir.filePath("bare.mid"), QByteArray("MThd\0\0\0\0\0\0\0\0\0\0", 14));
    writeBytes(dir.filePath("bare.mp3"), QByteArray("ID3\xFF\0\0\0\0\0\0", 10));
    writeBytes(dir.filePath("bare.jpg"), QByteArray("\xFF\xD8\xFF\x00 text", 9));
    // Bitmaps whose headers do not agree: two bytes, pixels past the end,
    // two planes, a bit depth that does not exist.
    const QByteArray bmp = mediaBytes("one.bmp");
    writeBytes(dir.filePath("two.bmp"), "BM");
    writeBytes(dir.filePath("short.bmp"), bmp.left(54));
    writeBytes(dir.filePath("planes.bmp"), QByteArray(bmp).replace(26, 1, "\x02"));
    writeBytes(dir.filePath("depth.bmp"), QByteArray(bmp).replace(28, 1, "\x07"));
    QDir(dir.path()).mkdir("folder.bmp");
    const QStringList specials = makeNonRegularFiles(dir.path(), ".wav");
    ASSERT_EQ(specials.size(), 2);

    const struct {
        QString path;
        const char *reason;
    } cases[] = {
        {dir.filePath("id_rsa"), "not a media file"},
        {"/proc/self/environ", "not a media file"},
        {dir.filePath("key.mp3"), "not a media file: its content is not an MP3 sound"},
        {dir.filePath("tone.mp3"), "not a media file: its content is not an MP3 sound"},
        {dir.filePath("notes.jpg"), "not a media file: its content is not a picture"},
        {dir.filePath("riff.avi"), "not a media file: its content is not an AVI video"},
        {dir.filePath("two.bmp"), "not a media file: its content is not a picture"},
        {dir.filePath("bare.wav"), "not a media file: its content is not a wave sound"},
        {dir.filePath("bare.mid"), "not a media file: its content is not a MIDI tune"},
        {dir.filePath("bare.mp3"), "not a media file: its content is not an MP3 sound"},
        {dir.filePath("bare.jpg"), "not a media file: its content is not a picture"},
        {dir.filePath("short.bmp"), "not a media file: its content is not a picture"},
        {dir.filePath("planes.bmp"), "not a media file: its content is not a picture"},
        {dir.filePath("depth.bmp"), "not a media file: its content is not a picture"},
        {dir.filePath("folder.bmp"), "not a regular file (a folder)"},
        {specials[0], "not a regular file (a pipe)"},
        {specials[1], "not a regular file (a device)"},
        {dir.filePath("missing.bmp"), "No such file or directory"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MediaAdmission::refusal(c.path), QString(c.reason)) << c.path.toStdString();
    // The kind comes from the name the test knows the file by.
    EXPECT_EQ(MediaAdmission::refusal(testData("pictures/redblue-40x30.bmp"), "picture.wmf"),
              QString("not a media file: its content is not a metafile"));
    // Embedded bytes are judged the same way.
    EXPECT_EQ(MediaAdmission::refusalOfContent("photo.jpg", key), QString("not a media file: its content is not a picture"));
    EXPECT_EQ(MediaAdmission::refusalOfContent("photo.jpg", "\xFF\xD8\xFF\xE0"), QString());
}

TEST(MediaAdmission, ACopyNeverWidensPermissionsAndComparesInBlocks)
{
    QTemporaryDir dir;
    const QByteArray picture = mediaBytes("private.bmp", QByteArray(300000, 'x'));
    writeBytes(dir.filePath("private.bmp"), picture);
    ::chmod(QFile::encodeName(dir.filePath("private.bmp")).constData(), 0600);
    QString reason;
    ASSERT_TRUE(MediaAdmission::copy(dir.filePath("private.bmp"), dir.filePath("copy.bmp"), &reason))
        << reason.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dir.filePath("copy.bmp")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_TRUE(MediaAdmission::sameContent(dir.filePath("copy.bmp"), *OpenFile::open(dir.filePath("private.bmp"), nullptr)));
    EXPECT_TRUE(MediaAdmission::sameContent(dir.filePath("copy.bmp"), picture));
    QByteArray other = picture;
    other[250000] = 'y';
    EXPECT_FALSE(MediaAdmission::sameContent(dir.filePath("copy.bmp"), other));
    EXPECT_FALSE(MediaAdmission::sameContent(dir.filePath("copy.bmp"), picture.left(1000)));

    EXPECT_FALSE(MediaAdmission::copy("/proc/self/environ", dir.filePath("environ.bmp"), &reason));
    EXPECT_FALSE(QFile::exists(dir.filePath("environ.bmp")));
}

// A file is admitted once, on its handle: swapping the name for a link to a
// private key afterwards changes nothing of what is copied, and a copy never
// goes through an entry already at its target (a dangling link planted
// there leads nowhere it could create).
TEST(MediaAdmission, TheAdmittedFileIsWhatTravelsAndNothingIsWrittenThroughALink)
{
    QTemporaryDir dir;
    const QByteArray picture = readBytes(testData("pictures/redblue-40x30.bmp"));
    writeBytes(dir.filePath("id_rsa"), "-----BEGIN OPENSSH PRIVATE KEY-----\n");
    writeBytes(dir.filePath("logo.bmp"), picture);
    QString reason;
    const OpenFilePtr admitted = MediaAdmission::admit(dir.filePath("logo.bmp"), &reason);
    ASSERT_TRUE(admitted) << reason.toStdString();
    ASSERT_TRUE(QFile::remove(dir.filePath("logo.bmp")));
    ASSERT_TRUE(QFile::link(dir.filePath("id_rsa"), dir.filePath("logo.bmp")));
    ASSERT_TRUE(MediaAdmission::copy(*admitted, dir.filePath("copy.bmp"), &reason)) << reason.toStdString();
    EXPECT_EQ(readBytes(dir.filePath("copy.bmp")), picture);

    ASSERT_TRUE(QFile::link(dir.filePath("victim/.bash_aliases"), dir.filePath("planted.bmp")));
    EXPECT_FALSE(MediaAdmission::copy(*admitted, dir.filePath("planted.bmp"), &reason));
    EXPECT_EQ(reason, QStringLiteral("File exists"));
    EXPECT_FALSE(QFile::exists(dir.filePath("victim/.bash_aliases")));
    EXPECT_TRUE(QFileInfo(dir.filePath("planted.bmp")).isSymLink());
}
