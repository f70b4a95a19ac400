// The web quiz export without a browser: what the page holds, what the media
// conversions make (read back by ffprobe) and what is reported; the browser
// tests open what the tool exports.
#include "pictures/PictureFit.h"
#include "webquiz/WebMediaConverter.h"
#include "webquiz/WebQuizExporter.h"
#include "webquiz/WebQuizFormat.h"
#include "webquiz/WebQuizPage.h"
#include "webquiz/ScormPackage.h"
#include "exchange/QuestionExport.h"
#include "exchange/QuestionFormatRegistry.h"
#include "MediaBytes.h"
#include "TestFiles.h"
#include "avimaker/BmpFixture.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {
QString samplesPath(const QString &rel)
{
    return QStringLiteral(ARDENO_SOURCE_DIR "/samples/") + rel;
}
const QChar S(0xA9);

// "codec_name,width,height,r_frame_rate" per stream, by ffprobe.
QStringList probe(const QByteArray &bytes, const QString &suffix)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.") + suffix);
    writeBytes(path, bytes);
    QProcess p;
    p.start(QStringLiteral("ffprobe"), {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
                                        QStringLiteral("stream=codec_name,width,height,r_frame_rate:format=duration"),
                                        QStringLiteral("-of"), QStringLiteral("csv=p=0"), path});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QByteArray between(const QByteArray &page, const QByteArray &open, const QByteArray &close)
{
    const qsizetype a = page.indexOf(open);
    const qsizetype b = page.indexOf(close, a + open.size());
    return a < 0 || b < 0 ? QByteArray() : page.mid(a + open.size(), b - a - open.size());
}

QString sha256(const QByteArray &text)
{
    return QString::fromLatin1(QCryptographicHash::hash(text, QCryptographicHash::Sha256).toBase64());
}

QJsonObject quizOf(const QByteArray &page)
{
    const QRegularExpression re(QStringLiteral("id=\"quiz-data\" data-key=\"([^\"]+)\">([^<]+)<"));
    const auto m = re.match(QString::fromLatin1(page));
    return QJsonDocument::fromJson(WebQuizPage::decodeQuiz(m.captured(2).toLatin1(),
                                                           QByteArray::fromBase64(m.captured(1).toLatin1())))
        .object();
}
}

// ---- the page -------------------------------------------------------------

TEST(WebQuizPage, ScriptAndStylesAreAllowedByTheirHashesAndNothingElse)
{
    const QByteArray page = WebQuizPage::build(QStringLiteral("T"), QJsonObject(), {});
    const QByteArray script = between(page, "<script>", "</script>\n</body>");
    const QByteArray style = between(page, "<style>", "</style>");
    ASSERT_FALSE(script.isEmpty());
    ASSERT_FALSE(style.isEmpty());
    const QString csp = QString::fromUtf8(between(page, "Content-Security-Policy\" content=\"", "\">"));
    EXPECT_TRUE(csp.startsWith(QStringLiteral("default-src 'none'; ")));
    EXPECT_TRUE(csp.contains(QStringLiteral("script-src 'sha256-%1'").arg(sha256(script)))) << qPrintable(csp);
    EXPECT_TRUE(csp.contains(QStringLiteral("style-src 'sha256-%1'").arg(sha256(style))));
    EXPECT_FALSE(csp.contains(QStringLiteral("http")));
    EXPECT_FALSE(page.contains("{{"));
    EXPECT_FALSE(page.contains("http://") || page.contains("https://"));
}

// ---- media conversions ----------------------------------------------------

// A JPEG the page can show at its size and the sounds go in as they are; a
// BMP is stored compressed (PNG for a drawing). (Photographs scaled down:
// the classroom browser test.)
TEST(WebMediaConverter, PicturesGoInSmallAndSoundsAsTheyAre)
{
    WebMediaConverter c;
    const ConvertedMedia bmp = c.convert(testData(QStringLiteral("pictures/redblue-40x30.bmp")));
    ASSERT_TRUE(bmp.ok()) << qPrintable(bmp.error);
    EXPECT_EQ(bmp.media.mimeType, QStringLiteral("image/png"));
    EXPECT_EQ(bmp.pictureSize, QSize(40, 30));
    EXPECT_TRUE(bmp.converted);
    EXPECT_FALSE(bmp.scaledPixels.isValid());
    EXPECT_EQ(QImage::fromData(bmp.media.bytes).size(), QSize(40, 30));

    const ConvertedMedia jpg = c.convert(testData(QStringLiteral("pictures/gradient-200x100.jpg")));
    EXPECT_EQ(jpg.media.mimeType, QStringLiteral("image/jpeg"));
    EXPECT_EQ(jpg.pictureSize, QSize(200, 100));
    // Held open, not read: the page reads it as it is written.
    ASSERT_TRUE(jpg.asItIs);
    EXPECT_EQ(jpg.asItIs->name(), testData(QStringLiteral("pictures/gradient-200x100.jpg")));
    EXPECT_TRUE(jpg.media.bytes.isEmpty());
    EXPECT_EQ(jpg.size(), QFileInfo(jpg.asItIs->name()).size());
    EXPECT_EQ(c.convert(testData(QStringLiteral("media/tone.wav"))).media.mimeType, QStringLiteral("audio/wav"));
    EXPECT_TRUE(c.convert(testData(QStringLiteral("media/tone.wav"))).asItIs);
    EXPECT_EQ(c.convert(testData(QStringLiteral("media/tune.mp3"))).media.mimeType, QStringLiteral("audio/mpeg"));
}

TEST(WebMediaConverter, MetafileBecomesAnSvgBrowsersAccept)
{
    WebMediaConverter c;
    const ConvertedMedia m = c.convert(testData(QStringLiteral("pictures/shapes.wmf")));
    ASSERT_TRUE(m.ok()) << qPrintable(m.error);
    EXPECT_TRUE(m.converted);
    EXPECT_EQ(m.media.mimeType, QStringLiteral("image/svg+xml"));
    EXPECT_TRUE(m.media.bytes.contains("<svg xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_FALSE(m.pictureSize.isEmpty());
}

TEST(WebMediaConverter, MidiIsSynthesisedIntoAnAudioFileOfItsLength)
{
    WebMediaConverter c;
    const ConvertedMedia m = c.convert(testData(QStringLiteral("media/tune.mid")));
    ASSERT_TRUE(m.ok()) << qPrintable(m.error);
    EXPECT_EQ(m.media.mimeType, QStringLiteral("audio/mpeg"));
    const QStringList p = probe(m.media.bytes, QStringLiteral("mp3"));
    ASSERT_FALSE(p.isEmpty());
    EXPECT_TRUE(p.first().startsWith(QStringLiteral("mp3"))) << qPrintable(p.join(QLatin1Char('|')));
    EXPECT_GT(p.last().toDouble(), 0.3) << "duration";
}

TEST(WebMediaConverter, VideosKeepTheirSizeAndRateInH264)
{
    WebMediaConverter c;
    struct Case { const char *file; const char *want; };
    for (const Case &k : {Case{"media/clip320x240.avi", "h264,320,240,10/1"},
                          Case{"media/clip352x288.mpg", "h264,352,288,25/1"}}) {
        const ConvertedMedia m = c.convert(testData(QLatin1String(k.file)));
        ASSERT_TRUE(m.ok()) << k.file << ": " << qPrintable(m.error);
        EXPECT_EQ(m.media.mimeType, QStringLiteral("video/mp4"));
        const QStringList p = probe(m.media.bytes, QStringLiteral("mp4"));
        ASSERT_FALSE(p.isEmpty());
        EXPECT_EQ(p.first(), QLatin1String(k.want)) << k.file;
        // The index comes first, so playing starts before the whole file is read.
        EXPECT_LT(m.media.bytes.indexOf("moov"), m.media.bytes.indexOf("mdat"));
    }
}

TEST(WebMediaConverter, DamagedFilesGiveAReasonNotACrash)
{
    QTemporaryDir dir;
    WebMediaConverter c;
    for (const char *name : {"junk.avi", "junk.mpg", "junk.mid", "junk.bmp", "junk.wav"}) {
        const QString path = dir.filePath(QLatin1String(name));
        writeBytes(path, QByteArray("RIFF\x10\0\0\0AVI LIST", 16) + QByteArray(3000, '\x55'));
        const ConvertedMedia m = c.convert(path);
        EXPECT_FALSE(m.ok()) << name;
        EXPECT_FALSE(m.error.isEmpty()) << name;
    }
    EXPECT_FALSE(c.convert(testData(QStringLiteral("pictures/truncated.wmf"))).ok());
}

// ---- the export -------------------------------------------------------------

TEST(WebQuizExporter, ReportsEveryMediaFileOfTheSample)
{
    const QString folder = samplesPath(QString());
    QProcess dump;
    dump.start(QStringLiteral(ARDENO_TOOL), {QStringLiteral("dump"), samplesPath(QStringLiteral("sample.ard"))});
    dump.waitForFinished(30000);
    const QJsonObject test = QJsonDocument::fromJson(dump.readAllStandardOutput()).object();
    QStringList records;
    for (const auto &r : test.value(QStringLiteral("records")).toArray())
        records << r.toString();
    ASSERT_EQ(records.size(), 10);

    WebQuizExporter exporter;
    const WebQuizExport result = exporter.exportTest(QStringLiteral("T"), QStringLiteral("C"), records, folder);
    ASSERT_EQ(result.report.size(), 8) << qPrintable(result.report.join(QLatin1Char('\n')));
    EXPECT_TRUE(result.report[0].startsWith(QStringLiteral("Question 1: map.bmp: converted (PNG)")));
    EXPECT_TRUE(result.report[2].startsWith(QStringLiteral("Question 3: shapes.wmf: converted (metafile drawn as SVG)")));
    EXPECT_TRUE(result.report[4].startsWith(QStringLiteral("Question 5: tune.mid: converted (synthesised, MP3)")));
    EXPECT_TRUE(result.report[6].startsWith(
        QStringLiteral("Question 7: clip.avi: converted (H.264 in MP4, 320x240 at 10 frames/s)")));
    EXPECT_FALSE(result.tooLarge());
    EXPECT_TRUE(WebQuizExporter::sizeLine(result).startsWith(QStringLiteral("The page is ")));

    const QJsonObject quiz = quizOf(result.page());
    const QJsonArray qs = quiz.value(QStringLiteral("questions")).toArray();
    ASSERT_EQ(qs.size(), 10);
    EXPECT_EQ(qs[0].toObject().value(QStringLiteral("correct")).toInt(), 1);
    // The preview's fit rule for the 120x... map in the preview's 269-pixel area: centred at its size.
    const QJsonArray fit = qs[0].toObject().value(QStringLiteral("media")).toObject().value(QStringLiteral("fit")).toArray();
    ASSERT_EQ(fit.size(), 4);
    EXPECT_EQ(fit[0].toInt(), (kPreviewPictureInner - fit[2].toInt()) / 2);
}

TEST(WebQuizExporter, MissingAndBrokenMediaAreReportedAndTheQuestionStays)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("broken.bmp")), "BM not really");
    const QStringList records = {
        QStringLiteral("t%1One%1gone.jpg%1 0").arg(S),
        QStringLiteral("t%1Two%1broken.bmp%1 0").arg(S),
        QStringLiteral("t%1Three%1%2%1 0").arg(S, dir.filePath(QStringLiteral("broken.bmp"))),
    };
    WebQuizExporter exporter;
    const WebQuizExport result = exporter.exportTest(QStringLiteral("T"), QStringLiteral("C"), records,
                                                     dir.path() + QLatin1Char('/'));
    ASSERT_EQ(result.report.size(), 3) << qPrintable(result.report.join(QLatin1Char('\n')));
    EXPECT_EQ(result.report[0], QStringLiteral("Question 1: gone.jpg: not found, the question is shown without it"));
    EXPECT_TRUE(result.report[1].startsWith(QStringLiteral("Question 2: broken.bmp: cannot be used (")));
    const QJsonArray qs = quizOf(result.page()).value(QStringLiteral("questions")).toArray();
    EXPECT_TRUE(qs[1].toObject().value(QStringLiteral("media")).toObject().value(QStringLiteral("error")).toBool());
    EXPECT_FALSE(qs[0].toObject().contains(QStringLiteral("media")));
}

TEST(WebQuizExporter, WarnsAboveFiftyMegabytes)
{
    const qint64 big = 50 * 1024 * 1024 + 1;
    EXPECT_TRUE(WebQuizExporter::isTooLarge(big));
    EXPECT_TRUE(WebQuizExporter::sizeLine(big).contains(QStringLiteral("more than 50 MB")));
    EXPECT_FALSE(WebQuizExporter::isTooLarge(big - 1));
    EXPECT_FALSE(WebQuizExporter::sizeLine(big - 1).contains(QStringLiteral("more than")));
}

TEST(WebMediaConverter, APipeNamedLikeAVideoIsRefusedAtOnce)
{
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("stream.avi"));
    ASSERT_EQ(QProcess::execute(QStringLiteral("mkfifo"), {fifo}), 0);
    WebMediaConverter c;
    const ConvertedMedia m = c.convert(fifo);
    EXPECT_FALSE(m.ok());
    EXPECT_TRUE(m.error.contains(QStringLiteral("not a regular file"))) << qPrintable(m.error);
}

// The picture is admitted once, on its handle, and the page and the
// package read that handle: swapping its name for a link to a private key
// while a video of the same test converts (or while the teacher is asked
// whether to write a large page) puts the key nowhere. The picture is
// readable by its owner alone, and so are the page and the package.
TEST(WebQuizExporter, ThePictureAdmittedIsWhatGoesIntoThePageAndThePackage)
{
    QTemporaryDir dir;
    const QByteArray photo = readBytes(testData(QStringLiteral("pictures/gradient-200x100.jpg")));
    const QByteArray key = "-----BEGIN OPENSSH PRIVATE KEY----- secret-marker\n";
    writeBytes(dir.filePath(QStringLiteral("id_rsa")), key);
    writeBytes(dir.filePath(QStringLiteral("photo.jpg")), photo);
    QFile::setPermissions(dir.filePath(QStringLiteral("photo.jpg")), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QFile::copy(testData(QStringLiteral("media/clip320x240.avi")), dir.filePath(QStringLiteral("clip.avi")));
    const QStringList records = {QStringLiteral("t%1Photo?%1photo.jpg%1 0").arg(S),
                                 QStringLiteral("t%1Clip?%1clip.avi%1 0").arg(S)};

    WorkProgress progress;
    WebQuizExport result;
    std::thread work([&] {
        WebQuizExporter exporter;
        exporter.packageFor(QJsonObject{{QStringLiteral("version"), QStringLiteral("1.2")}});
        result = exporter.exportTest(QStringLiteral("T"), QStringLiteral("C"), records, dir.path() + QLatin1Char('/'),
                                     &progress);
    });
    // The photograph is admitted; the video converts now.
    while (progress.done() < 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QFile::remove(dir.filePath(QStringLiteral("photo.jpg")));
    QFile::link(dir.filePath(QStringLiteral("id_rsa")), dir.filePath(QStringLiteral("photo.jpg")));
    work.join();
    ASSERT_EQ(result.parts.media().size(), 2) << qPrintable(result.report.join(QLatin1Char('\n')));
    EXPECT_TRUE(result.report.join(QLatin1Char('\n')).contains(QStringLiteral("only its owner may read")));

    const QString page = dir.filePath(QStringLiteral("quiz.html"));
    QString why;
    ASSERT_TRUE(result.parts.write(page, &why)) << qPrintable(why);
    QByteArray package;
    ASSERT_TRUE(ScormPackage::write(result, ScormSettings(), QStringLiteral("T"), QStringLiteral("id"),
                                    [&package](const QByteArray &b) { package += b; return true; }, &why))
        << qPrintable(why);
    for (const QByteArray &out : {readBytes(page), package}) {
        EXPECT_FALSE(out.contains("secret-marker"));
        EXPECT_FALSE(out.contains(key.toBase64().left(40)));
    }
    EXPECT_TRUE(package.contains(photo));
    EXPECT_EQ(QFileInfo(page).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());
}

// A video of bitmaps whose headers carry colour masks (5-5-5 in 16 bits)
// keeps its colours in the page: the converter reads the masks instead of
// taking every 16-bit picture for 5-6-5.
TEST(WebMediaConverter, AMaskedBitmapVideoKeepsItsColours)
{
    const QString ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty())
        GTEST_SKIP() << "ffmpeg not installed";
    QTemporaryDir dir;
    QStringList args = {QStringLiteral("avi"), dir.filePath(QStringLiteral("masks.avi")), QStringLiteral("--fps"),
                        QStringLiteral("5")};
    for (int i = 0; i < 3; ++i) {
        BmpSpec red;
        red.width = 64;
        red.height = 48;
        red.bitCount = 16;
        red.infoSize = 124;
        red.compression = 3;
        red.masks[0] = 0x7C00;
        red.masks[1] = 0x03E0;
        red.masks[2] = 0x001F;
        red.pixel = [](int, int) { return quint32(0x7C00); };   // pure red in 5-5-5
        args << writeBytes(dir.filePath(QStringLiteral("f%1.bmp").arg(i)), makeBmp(red));
    }
    ASSERT_EQ(QProcess::execute(QStringLiteral(ARDENO_TOOL), args), 0);
    WebMediaConverter c;
    const ConvertedMedia m = c.convert(dir.filePath(QStringLiteral("masks.avi")));
    ASSERT_TRUE(m.ok()) << qPrintable(m.error);
    writeBytes(dir.filePath(QStringLiteral("masks.mp4")), m.media.bytes);
    ASSERT_EQ(QProcess::execute(ffmpeg, {QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-i"),
                                         dir.filePath(QStringLiteral("masks.mp4")), QStringLiteral("-frames:v"),
                                         QStringLiteral("1"), dir.filePath(QStringLiteral("frame.png"))}),
              0);
    const QRgb centre = QImage(dir.filePath(QStringLiteral("frame.png"))).pixel(32, 24);
    EXPECT_GT(qRed(centre), 220) << qRed(centre) << " " << qGreen(centre) << " " << qBlue(centre);
    EXPECT_LT(qGreen(centre), 40);
    EXPECT_LT(qBlue(centre), 40);
}

// A package a zip cannot hold (over 4 GB) is refused before a byte of it is
// written: the sizes are known from the files.
TEST(ScormPackage, APackageTooLargeForAZipIsRefusedBeforeAByteIsWritten)
{
    QTemporaryDir dir;
    QStringList records;
    for (int i = 0; i < 14; ++i) {
        const QString name = QStringLiteral("long%1.wav").arg(i);
        QFile sound(writeBytes(dir.filePath(name), mediaBytes(name, QByteArray::number(i))));
        ASSERT_TRUE(sound.resize(300LL * 1024 * 1024));   // sparse: nothing to read until it is used
        records << QStringLiteral("t%1Hear it?%1%2%1 0").arg(S, name);
    }
    WebQuizExporter exporter;
    exporter.packageFor(QJsonObject{{QStringLiteral("version"), QStringLiteral("1.2")}});
    const WebQuizExport page = exporter.exportTest(QStringLiteral("T"), QStringLiteral("C"), records,
                                                   dir.path() + QLatin1Char('/'));
    ASSERT_EQ(page.parts.media().size(), 14) << qPrintable(page.report.join(QLatin1Char('\n')));
    qint64 written = 0;
    QString why;
    EXPECT_FALSE(ScormPackage::write(page, ScormSettings(), QStringLiteral("T"), QStringLiteral("id"),
                                     [&written](const QByteArray &b) { written += b.size(); return true; }, &why));
    EXPECT_EQ(why, QStringLiteral("the package would be larger than 4 GB"));
    EXPECT_EQ(written, 0);
}

// A page or package made from the editor (its media names resolved against
// the test's folder first) names its results by the test as it is held,
// the same "Test id:" as the web quiz of the test and its saved file.
TEST(WebQuizExporter, AResolvedTestKeepsItsIdentity)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("map.bmp")), mediaBytes(QStringLiteral("map.bmp")));
    ExportSource test;
    test.title = QStringLiteral("Rivers");
    test.teacher = QStringLiteral("Class 2");
    test.records = {QStringLiteral("t%1Map?%1map.bmp%1 0").arg(S)};
    test.mediaFolder = dir.path() + QLatin1Char('/');
    const ExportSource resolved = test.withResolvedMedia();
    ASSERT_NE(resolved.records, test.records);
    const QString id = testIdentity(test.title, test.teacher, test.records);
    EXPECT_EQ(resolved.testIdentity(), id);
    const WriteResult page = WebQuizFormat().write(resolved);
    EXPECT_EQ(quizOf(page.bytes).value(QStringLiteral("id")).toString(), id);
}
