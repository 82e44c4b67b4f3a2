#include "qt_text_properties.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTextEdit>

#include <array>
#include <optional>
#include <utility>

namespace zun::qt_text {

namespace {

enum class Role {
    Caption,
    Hint,
    Text,
    Filter,
    Title
};

struct RoleName {
    const char* name;
    Role role;
};

constexpr std::array<RoleName, 5> kRoles{{
    {"Caption", Role::Caption},
    {"Hint", Role::Hint},
    {"Text", Role::Text},
    {"Filter", Role::Filter},
    {"Title", Role::Title},
}};

std::optional<Role> RoleOf(const QString& name)
{
    for (const RoleName& row : kRoles) {
        if (name.compare(QLatin1String(row.name), Qt::CaseInsensitive) == 0) {
            return row.role;
        }
    }
    return std::nullopt;
}

// Language texts carry Windows line breaks; Qt's plain texts break at "\n" and the markup
// label at "<br>".
// Most texts hold no line break, and a replace would search them for one at every paint.
QString PlainText(QString text)
{
    return text.contains(QLatin1Char('\r')) ? text.replace(QLatin1String("\r\n"), QLatin1String("\n")) : text;
}

QString MarkupText(QString text)
{
    return text.contains(QLatin1Char('\r')) ? text.replace(QLatin1String("\r\n"), QLatin1String("<br>"))
                                            : text;
}

bool IsMarkupLabel(const QLabel* label)
{
    return label != nullptr && label->textFormat() == Qt::RichText;
}

// The windows re-apply their language on every paint, so setting a text to what it already
// is must not touch the widget: a tab bar, for one, lays itself out again on every
// setTabText, and the repaint that follows would re-apply the language for ever.
template <typename Convert, typename Read, typename Write>
TextSetter SetWhenChanged(Convert convert, Read read, Write write)
{
    return [convert, read, write](const QString& text) {
        const auto value = convert(text);
        if (read() != value) {
            write(value);
        }
    };
}

// The same for a conversion that depends on the text alone: a setter is kept and called with
// the same text at every paint, so it keeps the last text with its conversion.
template <typename Convert, typename Read, typename Write>
TextSetter SetConvertedWhenChanged(Convert convert, Read read, Write write)
{
    using Value = decltype(convert(QString()));
    return [convert, read, write,
            last = std::optional<std::pair<QString, Value>>()](const QString& text) mutable {
        if (!last || last->first != text) {
            last.emplace(text, convert(text));
        }
        if (read() != last->second) {
            write(last->second);
        }
    };
}

template <typename Read, typename Write>
TextSetter SetPlainWhenChanged(Read read, Write write)
{
    return SetConvertedWhenChanged(PlainText, read, write);
}

// A tab page's caption is its tab's text. The page lives in the tab widget's stack.
std::optional<TextSetter> TabTextSetter(QWidget* page)
{
    auto* stack = qobject_cast<QStackedWidget*>(page->parentWidget());
    auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
    if (tabs == nullptr || tabs->indexOf(page) < 0) {
        return std::nullopt;
    }
    return SetPlainWhenChanged([tabs, page] { return tabs->tabText(tabs->indexOf(page)); },
                               [tabs, page](const QString& t) { tabs->setTabText(tabs->indexOf(page), t); });
}

std::optional<TextSetter> CaptionSetter(QObject& object)
{
    if (auto* button = qobject_cast<QAbstractButton*>(&object)) {
        return SetPlainWhenChanged([button] { return button->text(); },
                                   [button](const QString& t) { button->setText(t); });
    }
    if (auto* label = qobject_cast<QLabel*>(&object)) {
        const auto convert = [label](const QString& t) {
            return IsMarkupLabel(label) ? MarkupText(t) : PlainText(t);
        };
        return SetWhenChanged(
            convert, [label] { return label->text(); }, [label](const QString& t) { label->setText(t); });
    }
    if (auto* box = qobject_cast<QGroupBox*>(&object)) {
        return SetPlainWhenChanged([box] { return box->title(); },
                                   [box](const QString& t) { box->setTitle(t); });
    }
    if (auto* action = qobject_cast<QAction*>(&object)) {
        return SetPlainWhenChanged([action] { return action->text(); },
                                   [action](const QString& t) { action->setText(t); });
    }
    if (auto* menu = qobject_cast<QMenu*>(&object)) {
        return SetPlainWhenChanged([menu] { return menu->title(); },
                                   [menu](const QString& t) { menu->setTitle(t); });
    }
    if (auto* widget = qobject_cast<QWidget*>(&object)) {
        return TabTextSetter(widget);
    }
    return std::nullopt;
}

std::optional<TextSetter> HintSetter(QObject& object)
{
    if (auto* widget = qobject_cast<QWidget*>(&object)) {
        return SetPlainWhenChanged([widget] { return widget->toolTip(); },
                                   [widget](const QString& t) { widget->setToolTip(t); });
    }
    if (auto* action = qobject_cast<QAction*>(&object)) {
        return SetPlainWhenChanged([action] { return action->toolTip(); },
                                   [action](const QString& t) { action->setToolTip(t); });
    }
    return std::nullopt;
}

std::optional<TextSetter> TextRoleSetter(QObject& object)
{
    if (auto* edit = qobject_cast<QLineEdit*>(&object)) {
        return SetPlainWhenChanged([edit] { return edit->text(); },
                                   [edit](const QString& t) { edit->setText(t); });
    }
    if (auto* combo = qobject_cast<QComboBox*>(&object)) {
        return SetPlainWhenChanged([combo] { return combo->currentText(); },
                                   [combo](const QString& t) { combo->setCurrentText(t); });
    }
    auto* label = qobject_cast<QLabel*>(&object);
    if (IsMarkupLabel(label)) {
        return SetConvertedWhenChanged(
            MarkupText, [label] { return label->text(); }, [label](const QString& t) { label->setText(t); });
    }
    if (auto* plain = qobject_cast<QPlainTextEdit*>(&object)) {
        return SetPlainWhenChanged([plain] { return plain->toPlainText(); },
                                   [plain](const QString& t) { plain->setPlainText(t); });
    }
    if (auto* rich = qobject_cast<QTextEdit*>(&object)) {
        return SetPlainWhenChanged([rich] { return rich->toPlainText(); },
                                   [rich](const QString& t) { rich->setPlainText(t); });
    }
    return std::nullopt;
}

std::optional<TextSetter> DialogSetter(QObject& object, Role role)
{
    auto* dialog = qobject_cast<QFileDialog*>(&object);
    if (dialog == nullptr) {
        return std::nullopt;
    }
    if (role == Role::Filter) {
        return SetConvertedWhenChanged(
            NameFiltersFromWindowsFilter, [dialog] { return dialog->nameFilters(); },
            [dialog](const QStringList& f) { dialog->setNameFilters(f); });
    }
    return SetPlainWhenChanged([dialog] { return dialog->windowTitle(); },
                               [dialog](const QString& t) { dialog->setWindowTitle(t); });
}

std::optional<QMetaProperty> DeclaredProperty(const QObject& object, const QString& name)
{
    const QMetaObject* meta = object.metaObject();
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (name.compare(QLatin1String(property.name()), Qt::CaseInsensitive) == 0) {
            return property;
        }
    }
    return std::nullopt;
}

std::optional<TextSetter> DeclaredTextSetter(QObject& object, const QString& name)
{
    const std::optional<QMetaProperty> property = DeclaredProperty(object, name);
    if (!property || !property->isWritable() || property->metaType().id() != QMetaType::QString
        || qstrcmp(property->name(), "objectName") == 0) {
        return std::nullopt;
    }
    QObject* target = &object;
    const QMetaProperty found = *property;
    return SetPlainWhenChanged([target, found] { return found.read(target).toString(); },
                               [target, found](const QString& t) { found.write(target, t); });
}

}  // namespace

std::optional<TextSetter> TextSetterFor(QObject& object, const QString& propertyName)
{
    const std::optional<Role> role = RoleOf(propertyName);
    if (!role) {
        return DeclaredTextSetter(object, propertyName);
    }
    switch (*role) {
    case Role::Caption:
        return CaptionSetter(object);
    case Role::Hint:
        return HintSetter(object);
    case Role::Text:
        return TextRoleSetter(object);
    case Role::Filter:
    case Role::Title:
        return DialogSetter(object, *role);
    }
    return std::nullopt;
}

bool HasPublishedProperty(QObject& object, const QString& propertyName)
{
    if (propertyName.compare(QLatin1String("Font"), Qt::CaseInsensitive) == 0) {
        return object.isWidgetType() || qobject_cast<const QAction*>(&object) != nullptr;
    }
    if (propertyName.compare(QLatin1String("Items"), Qt::CaseInsensitive) == 0) {
        return qobject_cast<const QComboBox*>(&object) != nullptr;
    }
    if (RoleOf(propertyName)) {
        return TextSetterFor(object, propertyName).has_value();
    }
    return DeclaredProperty(object, propertyName).has_value();
}

bool WriteIntegerProperty(QObject& object, const QString& propertyName, int value)
{
    const std::optional<QMetaProperty> property = DeclaredProperty(object, propertyName);
    if (!property || !property->isWritable() || property->metaType().id() != QMetaType::Int) {
        return false;
    }
    return property->write(&object, value);
}

QStringList NameFiltersFromWindowsFilter(const QString& filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList masks = parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& mask : masks) {
            mask = mask.trimmed();
        }
        QString description = parts[i].trimmed();
        // Windows descriptions often repeat the masks in brackets; Qt reads the masks from
        // the last bracket, so the description keeps its text and gets the real masks.
        if (description.endsWith(QLatin1Char(')')) && description.contains(QLatin1Char('('))) {
            description = description.left(description.lastIndexOf(QLatin1Char('('))).trimmed();
        }
        const QString maskList = masks.join(QLatin1Char(' '));
        filters.append(description.isEmpty() ? maskList : description + QLatin1String(" (") + maskList + ')');
    }
    return filters;
}

}  // namespace zun::qt_text
