// The Debian package as a person gets it: made by cpack from this build
// folder, its launcher and software-centre entry accepted by the desktop's own
// validators, its control fields naming every library the program loads, and
// the program running from a root unpacked with dpkg -x.
#include "filebytes.h"
#include "media.h"
#include "ordinaryuser.h"

#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMap>
#include <QPixmap>
#include <QProcess>
#include <QScopeGuard>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

// Last: Xlib's macros would clash with the headers above.
#include "x11window.h"

namespace {

const QString AppId = QStringLiteral("io.github.quorvin.Player");
const int IconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

struct Ran {
    bool finished = false;
    int exitCode = -1;
    QByteArray output;
    QByteArray errors;
};

Ran run(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    Ran ran;
    ran.finished = process.waitForFinished(120000);
    if (!ran.finished) {
        process.kill();
        process.waitForFinished();
    }
    ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    ran.output = process.readAllStandardOutput();
    ran.errors = process.readAllStandardError();
    return ran;
}

std::string joined(const QStringList &list)
{
    return list.join(QStringLiteral(", ")).toStdString();
}

std::string said(const Ran &ran)
{
    return (ran.output + ran.errors).toStdString();
}

// The package names of a relation field ("a (>= 1), b | c"): every
// alternative counts.
QStringList relationNames(const QString &field)
{
    QStringList names;
    for (const QString &relation : field.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        for (const QString &alternative : relation.split(QLatin1Char('|'))) {
            names << alternative.trimmed().section(QLatin1Char(' '), 0, 0);
        }
    }
    return names;
}

// The installed packages holding each of these files, by file name, as dpkg
// knows them ("libc6:amd64: /usr/lib/x86_64-linux-gnu/libc.so.6" gives libc6
// for libc.so.6). One query for all: each costs dpkg a read of its database.
QMap<QString, QStringList> packagesHolding(const QStringList &fileNames)
{
    QStringList patterns;
    for (const QString &fileName : fileNames) {
        patterns << QStringLiteral("*/") + fileName;
    }
    const Ran ran = run(QStringLiteral("dpkg"), QStringList{QStringLiteral("-S")} + patterns);
    QMap<QString, QStringList> packages;
    for (const QByteArray &line : ran.output.split('\n')) {
        const qsizetype split = line.indexOf(": ");
        if (split < 0 || line.startsWith("diversion")) {
            continue;
        }
        const QString fileName = QFileInfo(QString::fromUtf8(line.mid(split + 2))).fileName();
        for (const QString &owner :
             QString::fromUtf8(line.left(split)).split(QStringLiteral(", "))) {
            packages[fileName] << owner.section(QLatin1Char(':'), 0, 0);
        }
    }
    return packages;
}

// A desktop entry file: its groups, each with its keys.
using DesktopEntry = QMap<QString, QMap<QString, QString>>;

DesktopEntry readDesktopEntry(const QString &path)
{
    QFile file(path);
    DesktopEntry entry;
    if (!file.open(QIODevice::ReadOnly)) {
        return entry;
    }
    QString group;
    for (const QByteArray &raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            group = line.mid(1, line.size() - 2);
        } else if (line.contains(QLatin1Char('=')) && !line.startsWith(QLatin1Char('#'))) {
            entry[group][line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1);
        }
    }
    return entry;
}

// The canonical type names shared-mime-info knows; aliases are not among them.
QStringList knownMimeTypes()
{
    QFile file(QStringLiteral("/usr/share/mime/types"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The text of the first element of this name, and the value of one of its
// attributes when `attribute` is given.
QString firstInXml(const QString &path, const QString &element, const QString &attribute = {})
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == element) {
            return attribute.isEmpty() ? xml.readElementText().trimmed()
                                       : xml.attributes().value(attribute).toString();
        }
    }
    return {};
}

bool isRed(const QColor &colour)
{
    return colour.red() > 200 && colour.green() < 60 && colour.blue() < 60;
}

// One package for the whole program: cpack from this build folder, unpacked
// with dpkg -x as a root of its own.
class PackageTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        s_folder = std::make_unique<QTemporaryDir>();
        const Ran packed =
            run(QStringLiteral(QUORVIN_CPACK),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                 QStringLiteral(QUORVIN_CPACK_CONFIG), QStringLiteral("-B"), s_folder->path()});
        const QStringList packages =
            QDir(s_folder->path()).entryList({QStringLiteral("quorvin_*.deb")}, QDir::Files);
        if (packed.exitCode != 0 || packages.size() != 1) {
            s_failure = "cpack made no package: " + said(packed);
            return;
        }
        s_package = s_folder->filePath(packages.first());
        s_root = s_folder->filePath(QStringLiteral("root"));
        const Ran unpacked = run(QStringLiteral("dpkg"), {QStringLiteral("-x"), s_package, s_root});
        if (unpacked.exitCode != 0) {
            s_failure = "dpkg -x failed: " + said(unpacked);
        }
    }

    static void TearDownTestSuite() { s_folder.reset(); }

    void SetUp() override { ASSERT_TRUE(s_failure.empty()) << s_failure; }

    static QString installed(const QString &path) { return s_root + QLatin1Char('/') + path; }

    static QString field(const QString &name)
    {
        return QString::fromUtf8(
            run(QStringLiteral("dpkg-deb"), {QStringLiteral("-f"), s_package, name})
                .output.trimmed());
    }

    static QString desktopFile()
    {
        return installed("usr/share/applications/" + AppId + ".desktop");
    }
    static QString metainfoFile()
    {
        return installed("usr/share/metainfo/" + AppId + ".metainfo.xml");
    }

    static inline std::unique_ptr<QTemporaryDir> s_folder;
    static inline std::string s_failure;
    static inline QString s_package;
    static inline QString s_root;
};

TEST_F(PackageTest, TheDesktopValidatorsAcceptTheLauncherAndTheSoftwareCentreEntry)
{
    const Ran desktop = run(QStringLiteral("desktop-file-validate"), {desktopFile()});
    EXPECT_EQ(desktop.exitCode, 0) << said(desktop);
    // Hints and warnings do not change the exit status; they count here too.
    EXPECT_TRUE(desktop.output.isEmpty()) << said(desktop);

    const Ran appstream =
        run(QStringLiteral("appstreamcli"),
            {QStringLiteral("validate"), QStringLiteral("--no-net"), metainfoFile()});
    EXPECT_EQ(appstream.exitCode, 0) << said(appstream);
}

// apt installs what Depends names. The linked libraries are found by
// dpkg-shlibdeps; the two the program opens itself are named here by their
// files, and whichever package holds that file on this system must be declared.
TEST_F(PackageTest, DeclaresEveryLibraryTheProgramLoads)
{
    const QStringList depends = relationNames(field(QStringLiteral("Depends")));
    for (const char *name :
         {"libmpv2", "libsdl2-2.0-0", "libqt6core6", "libqt6gui6", "libqt6widgets6"}) {
        EXPECT_TRUE(depends.contains(QLatin1String(name))) << name << " in " << joined(depends);
    }
    EXPECT_TRUE(
        relationNames(field(QStringLiteral("Recommends"))).contains(QStringLiteral("qt6-wayland")));

    QStringList libraries = {QStringLiteral("libmpv.so.2"), QStringLiteral("libSDL2-2.0.so.0")};
    const Ran linked = run(QStringLiteral("objdump"),
                           {QStringLiteral("-p"), installed(QStringLiteral("usr/bin/quorvin"))});
    ASSERT_EQ(linked.exitCode, 0) << said(linked);
    for (const QByteArray &line : linked.output.split('\n')) {
        const QList<QByteArray> words = line.simplified().split(' ');
        if (words.size() == 2 && words.first() == "NEEDED") {
            libraries << QString::fromUtf8(words.last());
        }
    }
    ASSERT_GT(libraries.size(), 2) << "objdump named no linked library";
    const QMap<QString, QStringList> holding = packagesHolding(libraries);
    for (const QString &library : libraries) {
        const QStringList holders = holding.value(library);
        ASSERT_FALSE(holders.isEmpty()) << library.toStdString() << " is not installed here";
        const bool declared =
            std::any_of(holders.begin(), holders.end(),
                        [&](const QString &holder) { return depends.contains(holder); });
        EXPECT_TRUE(declared) << library.toStdString() << " comes with " << joined(holders)
                              << ", not in Depends " << joined(depends);
    }
}

// File managers and launchers find the program by the desktop file's name,
// its Exec, Icon and MimeType keys; software centres by the metainfo's id.
TEST_F(PackageTest, TheLauncherNamesWhatThePackageInstalls)
{
    const DesktopEntry entry = readDesktopEntry(desktopFile());
    const QMap<QString, QString> main = entry.value(QStringLiteral("Desktop Entry"));
    EXPECT_EQ(main.value(QStringLiteral("Exec")), QStringLiteral("quorvin %U"));
    EXPECT_TRUE(main.value(QStringLiteral("Actions"))
                    .split(QLatin1Char(';'))
                    .contains(QStringLiteral("Enqueue")));
    EXPECT_EQ(entry.value(QStringLiteral("Desktop Action Enqueue")).value(QStringLiteral("Exec")),
              QStringLiteral("quorvin --enqueue %U"));
    EXPECT_TRUE(QFileInfo(installed(QStringLiteral("usr/bin/quorvin"))).isExecutable());

    // Each type must be a name the desktop's MIME database files types under:
    // a misspelt one matches no file, and an alias only where a desktop
    // resolves it.
    const QStringList known = knownMimeTypes();
    ASSERT_FALSE(known.isEmpty()) << "no shared-mime-info database";
    const QStringList types =
        main.value(QStringLiteral("MimeType")).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &type : types) {
        EXPECT_TRUE(known.contains(type)) << type.toStdString();
    }
    for (const QString &kind : {QStringLiteral("video/"), QStringLiteral("audio/")}) {
        EXPECT_TRUE(std::any_of(types.begin(), types.end(),
                                [&](const QString &type) { return type.startsWith(kind); }))
            << "no " << kind.toStdString() << " type in " << joined(types);
    }

    // The icon the launcher names, at every size and as a drawing. At each
    // size the rounded corner is see-through and the face left of the play
    // sign is blue: the program's picture, not an empty canvas.
    const QString icon = main.value(QStringLiteral("Icon"));
    EXPECT_EQ(icon, AppId);
    for (const int size : IconSizes) {
        const QString path = installed(
            QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(icon));
        const QImage image(path);
        ASSERT_EQ(image.size(), QSize(size, size)) << path.toStdString();
        EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0) << size;
        const QColor face = image.pixelColor(size / 4, size / 2);
        EXPECT_EQ(face.alpha(), 255) << size;
        EXPECT_GT(face.blue(), face.red() + 60) << size << ": " << face.name().toStdString();
    }
    const QString drawing = installed("usr/share/icons/hicolor/scalable/apps/" + icon + ".svg");
    EXPECT_EQ(firstInXml(drawing, QStringLiteral("svg"), QStringLiteral("viewBox")),
              QStringLiteral("0 0 64 64"));

    // The software centre's entry belongs to this launcher and to this version.
    EXPECT_EQ(firstInXml(metainfoFile(), QStringLiteral("id")) + QStringLiteral(".desktop"),
              QFileInfo(desktopFile()).fileName());
    EXPECT_EQ(firstInXml(metainfoFile(), QStringLiteral("launchable")),
              QFileInfo(desktopFile()).fileName());
    EXPECT_EQ(firstInXml(metainfoFile(), QStringLiteral("release"), QStringLiteral("version")),
              QStringLiteral(QUORVIN_EXPECTED_VERSION))
        << "the newest release entry is not this version";
}

// The unpacked program answers and plays. Its home and configuration folders
// are temporary ones, so it never writes into the user's. Installed, its
// folder is not the user's to write: it keeps its settings in the user's XDG
// folder, and none beside itself.
TEST_F(PackageTest, TheUnpackedProgramRunsAndPlays)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    // Root writes into any folder: the program runs with an ordinary user's
    // rights, as an installed one does, and reaches its files through folders
    // that let others pass.
    const bool asOrdinaryUser = ::geteuid() == 0;
    ASSERT_TRUE(OrdinaryUser::own(home.path()));
    const auto passable =
        QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
    ASSERT_TRUE(QFile::setPermissions(s_folder->path(), passable));
    const QString bin = installed(QStringLiteral("usr/bin"));
    ASSERT_TRUE(QFile::setPermissions(bin, QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther |
                                               QFile::ExeOther));
    const auto reopen = qScopeGuard([&] { QFile::setPermissions(bin, passable); });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    // Mesa unloads its driver before the exit-time leak check, which then
    // cannot name the leaks' owner; the library tests check for leaks.
    environment.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    const QString program = installed(QStringLiteral("usr/bin/quorvin"));

    const Ran version = run(program, {QStringLiteral("--version")}, environment);
    EXPECT_EQ(version.exitCode, 0) << said(version);
    EXPECT_EQ(version.output, QByteArray("Quorvin Video Player " QUORVIN_EXPECTED_VERSION "\n"));

    const QString made = testmedia::solidColour(QStringLiteral("red"));
    ASSERT_FALSE(made.isEmpty());
    // Where the ordinary user reaches it, whatever folder the build is in.
    const QString clip = s_folder->filePath(QFileInfo(made).fileName());
    ASSERT_TRUE(QFile::exists(clip) || QFile::copy(made, clip));
    x11window::DisplayPtr display(XOpenDisplay(nullptr));
    ASSERT_TRUE(display);
    QProcess player;
    player.setProcessEnvironment(environment);
    player.setProcessChannelMode(QProcess::ForwardedChannels);
    if (asOrdinaryUser) {
        player.setChildProcessModifier([] {
            // Group first: only root may change it.
            if (::setgid(OrdinaryUser::NobodyId) != 0 || ::setuid(OrdinaryUser::NobodyId) != 0) {
                ::_exit(126);
            }
        });
    }
    player.start(program, {clip});
    ASSERT_TRUE(player.waitForStarted());
    const QByteArray title = QFileInfo(clip).fileName().toUtf8() + " - Quorvin Video Player";
    Window window = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            window = x11window::findWindow(display.get(), DefaultRootWindow(display.get()), title);
            return window != 0;
        },
        20000))
        << "no window titled " << title.constData();

    // Defaults put the window at 100,100 and 500 by 400; the video area is
    // its upper part.
    QColor seen;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            seen = QGuiApplication::primaryScreen()->grabWindow(0).toImage().pixelColor(350, 240);
            return isRed(seen);
        },
        20000))
        << "middle of the video area is " << seen.name().toStdString();

    if (window != 0) {
        x11window::requestClose(display.get(), window);
    }
    if (!player.waitForFinished(60000)) {
        player.kill();
        player.waitForFinished();
        FAIL() << "the program did not end";
    }
    EXPECT_EQ(player.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(player.exitCode(), 0);

    const QString settings = home.filePath(QStringLiteral("config/quorvin/config.ini"));
    EXPECT_TRUE(readFileBytes(settings).contains("[Window]"))
        << "no settings kept in " << settings.toStdString();
    EXPECT_EQ(QDir(bin).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("quorvin")});
}

} // namespace
