#include "zun/localisation/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QTranslator>

namespace zun {

namespace {

struct Followed {
    QPointer<QCoreApplication> application;
    QString abbreviation;
    QString folder;
    QPointer<QTranslator> translator;  // a child of the application
    QString installed;
};

Followed& State()
{
    static Followed state;
    return state;
}

void RemoveTranslator(Followed& state)
{
    if (state.translator) {
        QCoreApplication::removeTranslator(state.translator);
        delete state.translator.data();
    }
    state.installed.clear();
}

}  // namespace

QString QtTranslationsFolder()
{
    return QLibraryInfo::path(QLibraryInfo::TranslationsPath);
}

QString QtTranslationName(const QString& abbreviation)
{
    // A language (2 or 3 letters), optionally a region or script; nothing that could leave
    // the folder or name another file.
    static const QRegularExpression code(QStringLiteral("^([A-Za-z]{2,3})(?:[_-]([A-Za-z0-9]{2,4}))?$"));
    const QRegularExpressionMatch match = code.match(abbreviation.trimmed());
    if (!match.hasMatch()) {
        return QString();
    }
    QString name = QStringLiteral("qtbase_") + match.captured(1).toLower();
    const QString region = match.captured(2);
    if (!region.isEmpty()) {
        name += QLatin1Char('_')
            + (region.size() == 4 ? region.left(1).toUpper() + region.mid(1).toLower() : region.toUpper());
    }
    return name;
}

void FollowQtTranslations(const QString& abbreviation)
{
    if (QCoreApplication::instance() == nullptr) {
        return;
    }
    static const QString folder = QtTranslationsFolder();  // asked once: this runs at every paint
    FollowQtTranslations(abbreviation, folder);
}

void FollowQtTranslations(const QString& abbreviation, const QString& folder)
{
    QCoreApplication* application = QCoreApplication::instance();
    Followed& state = State();
    if (application == nullptr
        || (state.application == application && state.abbreviation == abbreviation
            && state.folder == folder)) {
        return;
    }
    state.application = application;
    state.abbreviation = abbreviation;
    state.folder = folder;

    const QString name = QtTranslationName(abbreviation);
    auto* translator = new QTranslator(application);
    if (name.isEmpty() || folder.isEmpty() || !translator->load(name, folder)) {
        delete translator;
        RemoveTranslator(state);  // Qt's built-in English
        return;
    }
    RemoveTranslator(state);
    QCoreApplication::installTranslator(translator);
    state.translator = translator;
    state.installed = abbreviation;
}

QString InstalledQtTranslation()
{
    return State().translator ? State().installed : QString();
}

}  // namespace zun
