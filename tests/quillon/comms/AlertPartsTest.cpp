// What the connection-ready alert stands on: the pointer move to a pixel of
// the screen, the alert tone the build writes and where it is looked up, and
// the configuration window's pointer move that hides its alert box.
#include "quillon/comms/AlertSound.h"
#include "quillon/comms/MousePosition.h"
#include "quillon/instrument/KRPQNConfig.h"

#include "platform/ui/Screen.h"
#include "tests/quillon/comms/ProgramLinkFixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

TEST(AlertPointer, SetMousePositionMovesToTheAbsoluteValuesOfThePixel)
{
    // The test main's offscreen desktop.
    int width = 0, height = 0;
    comms::MousePosition::Get_Screen_Resolution(width, height);
    ASSERT_EQ(width, 1600);
    ASSERT_EQ(height, 1000);

    std::vector<std::pair<int, int>> moves;
    ui::Screen::setAbsoluteMoveRecorder([&](int x, int y) { moves.emplace_back(x, y); });
    comms::MousePosition::Set_Mouse_Position(2000, 2000);
    comms::MousePosition::Set_Mouse_Position(400, 300);
    ui::Screen::setAbsoluteMoveRecorder({});
    // 2000 × 65535/1600 = 81918.75 and 2000 × 65535/1000 = 131070: beyond
    // the screen, passed on. 400 and 300 give 16383.75 and 19660.5, the
    // half to the even 19660.
    const std::vector<std::pair<int, int>> expected = {{81919, 131070}, {16384, 19660}};
    EXPECT_EQ(moves, expected);
}

quint16 u16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}
quint32 u32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

TEST(AlertTone, TheBuildWritesAShortMonoPcmToneIntoTheProgramFolder)
{
    QFile file(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ding.wav")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QByteArray wav = file.readAll();
    ASSERT_GE(wav.size(), 44);
    EXPECT_EQ(wav.left(4), "RIFF");
    EXPECT_EQ(u32(wav, 4), quint32(wav.size() - 8));
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u32(wav, 16), 16u);    // the PCM format block
    EXPECT_EQ(u16(wav, 20), 1);      // PCM
    EXPECT_EQ(u16(wav, 22), 1);      // mono
    EXPECT_EQ(u32(wav, 24), 22050u); // samples per second
    EXPECT_EQ(u32(wav, 28), 44100u); // bytes per second
    EXPECT_EQ(u16(wav, 32), 2);      // bytes per sample frame
    EXPECT_EQ(u16(wav, 34), 16);     // bits per sample
    EXPECT_EQ(wav.mid(36, 4), "data");
    const quint32 dataBytes = u32(wav, 40);
    ASSERT_EQ(dataBytes, quint32(wav.size() - 44));
    const double seconds = dataBytes / 44100.0;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 1.0);

    // A tone that starts and ends in silence (no click) and is heard between.
    const int samples = int(dataBytes / 2);
    auto sample = [&](int i) { return qint16(u16(wav, 44 + 2 * i)); };
    int loudest = 0;
    for (int i = 0; i < samples; ++i)
        loudest = std::max(loudest, std::abs(int(sample(i))));
    EXPECT_GT(loudest, 8000);
    EXPECT_LT(std::abs(int(sample(0))), 500);
    EXPECT_LT(std::abs(int(sample(samples - 1))), 500);
}

TEST(AlertTone, ThePathIsTheCurrentFolderFirstThenTheProgramFolder)
{
    const QString before = QDir::currentPath();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir::setCurrent(folder.path()));
    const QString programCopy =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("ding.wav"));
    EXPECT_EQ(comms::alertSoundPath(), programCopy) << "none in the current folder";

    QDir().mkdir(QStringLiteral("ding.wav"));
    EXPECT_EQ(comms::alertSoundPath(), programCopy) << "a folder of that name is no sound";
    QDir().rmdir(QStringLiteral("ding.wav"));

    QFile own(QStringLiteral("ding.wav"));
    ASSERT_TRUE(own.open(QIODevice::WriteOnly));
    own.close();
    EXPECT_EQ(comms::alertSoundPath(), QStringLiteral("ding.wav"));
    QDir::setCurrent(before);
}

class ConfigurationWindow : protected testsupport::WithProgramLink, public ::testing::Test {};

TEST_F(ConfigurationWindow, APointerMoveOverTheWindowOrItsControlsHidesTheAlertBox)
{
    KRPQNConfig &w = Forms::KRPQNConfig();
    w.Show();
    for (QWidget *over : {static_cast<QWidget *>(&w), static_cast<QWidget *>(w.text5.data()),
                          static_cast<QWidget *>(w.txtDing.data())}) {
        SCOPED_TRACE(over->objectName().toStdString());
        w.txtDing->show();
        ASSERT_TRUE(w.txtDing->isVisibleTo(&w));
        const QPoint at(1, 1);
        QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(over->mapToGlobal(at)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(over, &move);
        EXPECT_FALSE(w.txtDing->isVisibleTo(&w));
    }
    EXPECT_EQ(w.txtDing->text(), QStringLiteral("Attention!"));
}

} // namespace
