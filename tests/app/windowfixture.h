#pragma once

#include "dialogs/configdialog.h"
#include "forms.h"
#include "mainwindow/mainwindow.h"
#include "qtprint.h"
#include "settings/appconfig.h"

#include <QFile>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// The main window and the configuration dialog made as the program makes
// them, with config.ini (beside the test program) written by the test first.
class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { QFile::remove(ConfigFilePath()); }

    void TearDown() override
    {
        Close();
        QFile::remove(ConfigFilePath());
    }

    static void WriteConfig(const QByteArray &text)
    {
        QFile file(ConfigFilePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    static QByteArray ReadConfig()
    {
        QFile file(ConfigFilePath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void Create(const QStringList &commandLine = {QStringLiteral("quorvin")})
    {
        form = std::make_unique<TForm1>();
        Form1 = form.get();
        form->CommandLine = commandLine;
        dialog = std::make_unique<TConfigDlg>();
        ConfigDlg = dialog.get();
        ConfigDlg->FormCreate();
    }

    void Show()
    {
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    }

    // Closes the window as a person does, which saves the settings.
    void Close()
    {
        if (form) {
            form->close();
            form.reset();
            Form1 = nullptr;
        }
        dialog.reset();
        ConfigDlg = nullptr;
    }

    std::unique_ptr<TForm1> form;
    std::unique_ptr<TConfigDlg> dialog;
};
