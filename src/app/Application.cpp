#include "app/Application.h"

#include "about/AboutPictures.h"
#include "platform/Dialogs.h"

#include <QApplication>
#include <QFont>
#include <QFontDatabase>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <QStringList>

#include <clocale>

namespace {

// The program speaks Japanese whatever the system's language: Qt's own
// windows (file and folder pickers) show dates and type names the Japanese
// way too.  Numbers the C library writes or reads keep a full stop as their
// decimal point in every language.
void useJapaneseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan));
    std::setlocale(LC_NUMERIC, "C");
}

// The program asks for the classic Japanese Windows families by name.
// fontconfig maps them to Latin-only fonts, so point them at installed
// Japanese fonts instead.
void substituteJapaneseFonts()
{
    const QStringList mincho{QStringLiteral("IPAMincho"), QStringLiteral("IPAexMincho"),
                             QStringLiteral("Noto Serif CJK JP"), QStringLiteral("IPAGothic")};
    const QStringList gothic{QStringLiteral("IPAGothic"), QStringLiteral("IPAexGothic"),
                             QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAPGothic")};
    const QStringList pgothic{QStringLiteral("IPAPGothic"), QStringLiteral("IPAGothic"),
                              QStringLiteral("Noto Sans CJK JP")};
    QFont::insertSubstitutions(QStringLiteral("ＭＳ 明朝"), mincho);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ ゴシック"), gothic);
    QFont::insertSubstitutions(QStringLiteral("ＭＳ Ｐゴシック"), pgothic);
}

void setUpIconTheme()
{
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(QStringLiteral("/usr/share/icons")))
        paths << QStringLiteral("/usr/share/icons");
    QIcon::setThemeSearchPaths(paths);
    if (QIcon::themeName().isEmpty() || QIcon::themeName() == QLatin1String("hicolor"))
        QIcon::setThemeName(QStringLiteral("Adwaita"));
    QIcon::setFallbackThemeName(QStringLiteral("Adwaita"));
}

// Qt draws some windows itself (file and folder pickers, the colour dialog,
// standard buttons): they speak Japanese like the rest of the program,
// whatever the system's language.
void installQtTranslation(QApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (translator->load(QLocale(QLocale::Japanese, QLocale::Japan), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);
    else
        delete translator;
}

} // namespace

ZelvoraApplication::ZelvoraApplication(int& argc, char** argv)
    : QApplication(argc, argv)
{
}

bool ZelvoraApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception& error) {
        dialogs().errorBox(nullptr, error);
    }
    return false;
}

void setUpApplication(QApplication& app)
{
    // No display name: the desktop would add it to every window caption.
    app.setApplicationName(QStringLiteral("Zelvora"));
    app.setOrganizationName(QStringLiteral("Zelvora"));
    useJapaneseLocale();
    substituteJapaneseFonts();
    setUpIconTheme();
    // The program's own icon on every window.
    QIcon icon;
    for (const int side : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(iconPicture(side));
    app.setWindowIcon(icon);
    installQtTranslation(app);
}
