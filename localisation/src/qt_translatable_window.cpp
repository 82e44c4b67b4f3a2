#include "zun/localisation/qt_translatable_window.h"

#include "font_size.h"
#include "qt_text_properties.h"

#include <QComboBox>
#include <QFont>
#include <QWidget>

#include <functional>
#include <utility>

namespace zun {

namespace {

class QtTranslatableComponent final : public TranslatableComponent {
public:
    using CharsetRecorder = std::function<void(QObject&, int)>;

    QtTranslatableComponent(QObject& object, CharsetRecorder record)
        : FObject(object), FRecord(std::move(record))
    {
    }

    bool HasProperty(const QString& name) const override
    {
        return qt_text::HasPublishedProperty(FObject, name);
    }

    bool HasStringProperty(const QString& name) const override
    {
        return qt_text::TextSetterFor(FObject, name).has_value();
    }

    bool SetStringProperty(const QString& name, const QString& text) override
    {
        const std::optional<qt_text::TextSetter> setter = qt_text::TextSetterFor(FObject, name);
        if (!setter) {
            return false;
        }
        (*setter)(text);
        return true;
    }

    bool SetIntegerProperty(const QString& name, int value) override
    {
        return qt_text::WriteIntegerProperty(FObject, name, value);
    }

    void SetFontCharset(int charset) override
    {
        if (HasProperty(QStringLiteral("Font"))) {
            FRecord(FObject, charset);
        }
    }

    bool IsComboBox() const override { return qobject_cast<QComboBox*>(&FObject) != nullptr; }

    bool SetComboItem(int index, const QString& text) override
    {
        auto* combo = qobject_cast<QComboBox*>(&FObject);
        if (combo == nullptr || index < 0 || index >= combo->count()) {
            return false;
        }
        const QString item = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
        if (combo->itemText(index) != item) {  // re-applied on every paint: no needless change
            combo->setItemText(index, item);
        }
        return true;
    }

private:
    QObject& FObject;
    CharsetRecorder FRecord;
};

}  // namespace

QtTranslatableWindow::QtTranslatableWindow(QWidget& window) : FWindow(window) {}

QString QtTranslatableWindow::Name() const
{
    return FWindow.objectName();
}

QString QtTranslatableWindow::Caption() const
{
    return FWindow.windowTitle();
}

void QtTranslatableWindow::SetCaption(const QString& text)
{
    const QString title = QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "));
    if (FWindow.windowTitle() != title) {
        FWindow.setWindowTitle(title);
    }
}

QString QtTranslatableWindow::Hint() const
{
    return FWindow.toolTip();
}

void QtTranslatableWindow::SetHint(const QString& text)
{
    const QString hint = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (FWindow.toolTip() != hint) {
        FWindow.setToolTip(hint);
    }
}

void QtTranslatableWindow::SetFontName(const QString& face)
{
    QFont font = FWindow.font();
    font.setFamily(face);
    FWindow.setFont(font);
}

void QtTranslatableWindow::SetFontSize(int size)
{
    size = SaneFontSize(size);  // also makes -size below a whole number
    if (size == 0) {
        return;
    }
    QFont font = FWindow.font();
    if (size > 0) {
        font.setPointSize(size);
    } else {
        font.setPixelSize(-size);  // a negative Windows font size is a height in pixels
    }
    FWindow.setFont(font);
}

void QtTranslatableWindow::SetFontCharset(int charset)
{
    FWindowCharset = charset;
}

std::unique_ptr<TranslatableComponent> QtTranslatableWindow::FindComponent(const QString& name)
{
    if (name.isEmpty()) {
        return nullptr;
    }
    QObject* object = FindObject(name);
    return object ? ComponentFor(*object) : nullptr;
}

QObject* QtTranslatableWindow::FindObject(const QString& name) const
{
    if (FIndexed) {
        const auto indexed = FIndex.constFind(name.toCaseFolded());
        if (indexed == FIndex.constEnd()) {
            return nullptr;
        }
        // An object renamed or gone since the pass began is looked for again below.
        if (*indexed && (*indexed)->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return indexed->data();
        }
    }
    const QList<QObject*> objects = FWindow.findChildren<QObject*>();
    for (QObject* object : objects) {
        if (object->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return object;
        }
    }
    return nullptr;
}

std::unique_ptr<TranslatableComponent> QtTranslatableWindow::ComponentFor(QObject& object)
{
    return std::make_unique<QtTranslatableComponent>(object, [this](QObject& o, int c) {
        FComponentCharsets.insert(&o, qMakePair(QPointer<QObject>(&o), c));
    });
}

void QtTranslatableWindow::BeginTranslation()
{
    FIndex.clear();
    const QList<QObject*> objects = FWindow.findChildren<QObject*>();
    for (QObject* object : objects) {
        const QString key = object->objectName().toCaseFolded();
        if (!key.isEmpty() && !FIndex.contains(key)) {
            FIndex.insert(key, object);  // the first of equal names, as a search finds it
        }
    }
    FIndexed = true;
}

void QtTranslatableWindow::EndTranslation()
{
    FIndex.clear();
    FIndexed = false;
}

int QtTranslatableWindow::ComponentCharset(const QObject& component) const
{
    const auto found = FComponentCharsets.constFind(&component);
    if (found == FComponentCharsets.constEnd() || found->first.data() != &component) {
        return -1;
    }
    return found->second;
}

}  // namespace zun
