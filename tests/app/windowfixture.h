#pragma once

#include "appwindows.h"
#include "commandline.h"
#include "dialogs/configdialog.h"
#include "filebytes.h"
#include "mainwindow/mainwindow.h"
#include "playback/playbackcontroller.h"
#include "qtprint.h"
#include "settings/settingsplace.h"
#include "settingsfiles.h"

#include <QApplication>
#include <QColor>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QMessageBox>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>
#include <mpvplayer/mpvplayer.h>
#include <optional>

// Answers the message boxes that come up while it lives, as a person would,
// remembering their texts.
class MessageBoxAnswerer {
public:
    MessageBoxAnswerer()
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                texts.append(box->text());
                box->accept();
            }
        });
        m_timer.start(10);
    }
    QStringList texts;

private:
    QTimer m_timer;
};

// The main window and the configuration dialog made as the program makes
// them, with config.ini (beside the test program) written by the test first.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { removeSettingsFiles(configFilePath()); }

    void TearDown() override
    {
        close();
        removeSettingsFiles(configFilePath());
    }

    static void writeConfig(const QByteArray &text)
    {
        QFile file(configFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    static QByteArray readConfig() { return readFileBytes(configFilePath()); }

    // The window plays the file the program would take from this command line.
    void create(const QStringList &commandLine = {QStringLiteral("quorvin")},
                std::unique_ptr<ConfigDialog> configDialog = {})
    {
        windows.emplace(createAppWindows(std::move(configDialog)));
        form = windows->mainWindow.get();
        dialog = windows->configDialog.get();
        form->setStartFile(parseCommandLine(commandLine).file);
    }

    void show()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    }

    // Shown and made the active window: keys and shortcuts belong to it.
    void showActive()
    {
        show();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }

    // A key pressed on the window, as a person presses it. Keys go to the
    // active window only: a key pressed while another has the focus would be
    // lost for a reason that is not the window's.
    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        EXPECT_EQ(QApplication::activeWindow(), form) << "the window lost the focus";
        QTest::keyClick(form->windowHandle(), key, modifiers);
    }

    // Plays a file through the window and waits until the window has taken
    // it in.
    void playAndWait(const QString &clip)
    {
        QSignalSpy loaded(form->player(), &MpvPlayer::fileLoaded);
        form->controller()->playFile(clip);
        // The engine's own null sound output, chosen before the file opens its
        // audio: through the tests' null ALSA device the engine stalls after a
        // seek made while sound plays, and the position then never moves.
        form->player()->applyOption(QStringLiteral("ao=null"));
        ASSERT_TRUE(loaded.wait(15000)) << "did not load: " << clip.toStdString();
        ASSERT_FALSE(form->controller()->isLoading());
    }

    // Near-white pixels over the video as the screen shows it: the engine's
    // on-screen text. The clips the tests use for it hold none of their own.
    int whitePixelsOverVideo() const
    {
        const QRect area(form->player()->mapToGlobal(QPoint(0, 0)), form->player()->size());
        const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(area);
        int white = 0;
        for (int y = 0; y < shot.height(); ++y) {
            for (int x = 0; x < shot.width(); ++x) {
                const QColor colour = shot.pixelColor(x, y);
                white += colour.red() > 200 && colour.green() > 200 && colour.blue() > 200;
            }
        }
        return white;
    }

    // Closes the window as a person does, which saves the settings.
    void close()
    {
        if (form) {
            form->close();
        }
        windows.reset();
        form = nullptr;
        dialog = nullptr;
    }

    std::optional<AppWindows> windows;
    MainWindow *form = nullptr;
    ConfigDialog *dialog = nullptr;
};
