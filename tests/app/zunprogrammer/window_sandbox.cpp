#include "window_sandbox.h"

#include "shipped_language_files.h"

#include "zun/engine/libftdi_provider.h"
#include "zun/engine/vendor_driver_route.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace zun::test {

QByteArray WindowSandbox::ReturningUserSettings()
{
    return "[Language]\r\nLang=@LANG@Polski.lng\r\n[Config]\r\nCOM=2\r\n";
}

WindowSandbox::WindowSandbox(const QByteArray& settings)
{
    for (const std::string& name : ShippedLanguageFileNames()) {
        QFile shipped(QStringLiteral(ZUN_LANG_SOURCE_DIR "/") + QString::fromStdString(name));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly)) << name;
        lang.WriteLanguageFile(QString::fromStdString(name), shipped.readAll());
    }
    if (!settings.isNull()) {
        QByteArray bytes = settings;
        bytes.replace("@LANG@", QFile::encodeName(lang.LangFolder()));
        lang.WriteFile(SettingsPath(), bytes);
    }
    context.language = lang.Context();
    context.ui = ui;
    context.terminalOut = &terminalOut;
    context.terminalErr = &terminalErr;
    context.prepareEngine = [this](TMemProg& engine) {
        engine.SetSerialPortOpener(programmer.Opener());
        engine.SetClock(&programmer.clock);
        // No vendor driver of this machine is ever touched: USB finds no library.
        engine.SetUsbDriverRoutes({std::make_shared<ftdi::VendorDriverRoute>(
                                       QFile::encodeName(Path(QStringLiteral("no-driver.so"))).toStdString()),
                                   std::make_shared<ftdi::LibFtdiProvider>()});
    };
}

WindowSandbox::~WindowSandbox()
{
    Stop();
}

QString WindowSandbox::Folder() const
{
    QString folder = lang.ProgramFolder();
    folder.chop(1);
    return folder;
}

QString WindowSandbox::Path(const QString& relative) const
{
    return Folder() + QLatin1Char('/') + relative;
}

QString WindowSandbox::WithPosixNames(QString shown) const
{
#ifdef _WIN32
    const QString folder = Folder();
    shown.replace(QDir::toNativeSeparators(folder + QLatin1Char('/')),
                  folder.mid(folder.indexOf(u'/')) + u'/');
#endif
    return shown;
}

QString WindowSandbox::WriteFile(const QString& relative, const QByteArray& bytes) const
{
    return lang.WriteFile(Path(relative), bytes);
}

QString WindowSandbox::SettingsPath() const
{
    return lang.BesideSettingsPath();
}

QByteArray WindowSandbox::Settings() const
{
    return LangSandbox::ReadFile(SettingsPath());
}

void WindowSandbox::SetLanguageFile(const QByteArray& fileName) const
{
    QByteArray settings = Settings();
    settings.replace("Polski.lng", fileName);
    lang.WriteFile(SettingsPath(), settings);
}

app::TMainForm& WindowSandbox::Start(const QStringList& arguments)
{
    context.arguments = arguments;
    windows_ = std::make_unique<app::ProgramWindows>(context);
    app::TMainForm& main = windows_->CreateWindows();
    if (!main.CloseRequested()) {
        main.show();
        QApplication::processEvents();
    }
    return main;
}

void WindowSandbox::Stop()
{
    windows_.reset();
}

void WindowSandbox::ClickFile(QListWidget& list, const QString& name)
{
    const QList<QListWidgetItem*> found = list.findItems(name, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << name.toStdString();
    const QRect place = list.visualItemRect(found.first());
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, place.center());
}

int WindowSandbox::RunUpdate()
{
    QSignalSpy finished(&Main(), &app::TMainForm::UpdateFinished);
    Main().findChild<QPushButton*>(QStringLiteral("bUpdate"))->click();
    if (finished.isEmpty() && !finished.wait(120000)) {
        ADD_FAILURE() << "the cycle did not end";
        return -1;
    }
    return finished.takeFirst().at(0).toInt();
}

QByteArray ImageBytes(const char* signature, int length)
{
    QByteArray bytes(signature);
    for (int i = static_cast<int>(bytes.size()); i < length; ++i) {
        bytes.append(static_cast<char>((i * 7 + 3) & 0x7F));
    }
    return bytes.left(length);
}

}  // namespace zun::test

namespace zun::test {

namespace {

void AppendUint32(QByteArray& bytes, quint32 value)
{
    for (int shift = 0; shift < 32; shift += 8) {
        bytes.append(static_cast<char>((value >> shift) & 0xFFu));
    }
}

}  // namespace

QByteArray PackageBytes(const std::vector<StoredFile>& files)
{
    QByteArray package;
    for (const StoredFile& file : files) {
        const QByteArray block = qCompress(file.bytes, 6).mid(4);  // qCompress adds a length
        package.append(static_cast<char>(file.folder.size()));
        package.append(file.folder);
        package.append(static_cast<char>(file.name.size()));
        package.append(file.name);
        AppendUint32(package, static_cast<quint32>(file.bytes.size()));
        AppendUint32(package, static_cast<quint32>(block.size()));
        package.append(block);
    }
    return package;
}

}  // namespace zun::test
