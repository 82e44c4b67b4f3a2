#include "zun/localisation/qt_translatable_window.h"

#include "qt_text_properties.h"

#include <QComboBox>
#include <QFont>
#include <QWidget>

namespace zun {

namespace {

class QtTranslatableComponent final : public TranslatableComponent {
public:
    QtTranslatableComponent(QObject& object, QtTranslatableWindow& window) : object_(object), window_(window)
    {}

    bool HasProperty(const QString& name) const override
    {
        return qt_text::HasPublishedProperty(object_, name);
    }

    bool HasStringProperty(const QString& name) const override
    {
        return window_.TextSetterFor(object_, name).has_value();
    }

    bool SetStringProperty(const QString& name, const QString& text) override
    {
        const std::optional<QtTranslatableWindow::TextSetter>& setter = window_.TextSetterFor(object_, name);
        if (!setter) {
            return false;
        }
        (*setter)(text);
        return true;
    }

    bool SetIntegerProperty(const QString& name, int value) override
    {
        return qt_text::WriteIntegerProperty(object_, name, value);
    }

    void SetFontCharset(int charset) override
    {
        if (HasProperty(QStringLiteral("Font"))) {
            window_.RecordCharset(object_, charset);
        }
    }

    bool IsComboBox() const override { return qobject_cast<QComboBox*>(&object_) != nullptr; }

    bool SetComboItem(int index, const QString& text) override
    {
        auto* combo = qobject_cast<QComboBox*>(&object_);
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
    QObject& object_;
    QtTranslatableWindow& window_;
};

}  // namespace

QtTranslatableWindow::QtTranslatableWindow(QWidget& window) : window_(window) {}

QString QtTranslatableWindow::Name() const
{
    return window_.objectName();
}

QString QtTranslatableWindow::Caption() const
{
    return window_.windowTitle();
}

void QtTranslatableWindow::SetCaption(const QString& text)
{
    const QString title = QString(text).replace(QLatin1String("\r\n"), QLatin1String(" "));
    if (window_.windowTitle() != title) {
        window_.setWindowTitle(title);
    }
}

QString QtTranslatableWindow::Hint() const
{
    return window_.toolTip();
}

void QtTranslatableWindow::SetHint(const QString& text)
{
    const QString hint = QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (window_.toolTip() != hint) {
        window_.setToolTip(hint);
    }
}

void QtTranslatableWindow::SetFontName(const QString& face)
{
    QFont font = window_.font();
    font.setFamily(face);
    window_.setFont(font);
}

void QtTranslatableWindow::SetFontSize(int size)
{
    // The language component holds sizes to -200..200, so -size below is a whole number.
    if (size == 0) {
        return;
    }
    QFont font = window_.font();
    if (size > 0) {
        font.setPointSize(size);
    } else {
        font.setPixelSize(-size);  // a negative Windows font size is a height in pixels
    }
    window_.setFont(font);
}

void QtTranslatableWindow::SetFontCharset(int charset)
{
    windowCharset_ = charset;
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
    if (indexed_) {
        const auto indexed = index_.constFind(name.toCaseFolded());
        if (indexed == index_.constEnd()) {
            return nullptr;
        }
        // An object renamed or gone since the pass began is looked for again below.
        if (*indexed && (*indexed)->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return indexed->data();
        }
    }
    const QList<QObject*> objects = window_.findChildren<QObject*>();
    for (QObject* object : objects) {
        if (object->objectName().compare(name, Qt::CaseInsensitive) == 0) {
            return object;
        }
    }
    return nullptr;
}

std::unique_ptr<TranslatableComponent> QtTranslatableWindow::ComponentFor(QObject& object)
{
    return std::make_unique<QtTranslatableComponent>(object, *this);
}

const std::optional<QtTranslatableWindow::TextSetter>&
QtTranslatableWindow::TextSetterFor(QObject& object, const QString& propertyName)
{
    if (!indexed_) {
        setterOutsidePass_ = qt_text::TextSetterFor(object, propertyName);
        return setterOutsidePass_;
    }
    const QPair<const QObject*, QString> key(&object, propertyName);
    auto found = setters_.constFind(key);
    if (found == setters_.constEnd()) {
        found = setters_.insert(key, qt_text::TextSetterFor(object, propertyName));
    }
    return *found;
}

void QtTranslatableWindow::RecordCharset(QObject& object, int charset)
{
    const auto found = componentCharsets_.constFind(&object);
    if (found != componentCharsets_.constEnd() && found->first.data() == &object
        && found->second == charset) {
        return;  // recorded already (every paint)
    }
    componentCharsets_.insert(&object, qMakePair(QPointer<QObject>(&object), charset));
}

void QtTranslatableWindow::BeginTranslation()
{
    const QList<QObject*> objects = window_.findChildren<QObject*>();
    // An object in the place of one that has gone counts as changed only by its class and
    // name: the setters found for the former one would fit it as well.
    bool same = objects == indexedObjects_;
    for (qsizetype i = 0; same && i < objects.size(); ++i) {
        same = objects[i]->metaObject() == indexedClasses_[i] && objects[i]->objectName() == indexedNames_[i];
    }
    if (!same) {
        IndexObjects(objects);
    }
    indexed_ = true;
}

void QtTranslatableWindow::IndexObjects(const QList<QObject*>& objects)
{
    index_.clear();
    setters_.clear();
    indexedObjects_ = objects;
    indexedClasses_.clear();
    indexedNames_.clear();
    indexedClasses_.reserve(objects.size());
    indexedNames_.reserve(objects.size());
    for (QObject* object : objects) {
        const QString name = object->objectName();
        indexedClasses_.append(object->metaObject());
        indexedNames_.append(name);
        const QString key = name.toCaseFolded();
        if (!key.isEmpty() && !index_.contains(key)) {
            index_.insert(key, object);  // the first of equal names, as a search finds it
        }
    }
}

void QtTranslatableWindow::EndTranslation()
{
    indexed_ = false;
}

int QtTranslatableWindow::ComponentCharset(const QObject& component) const
{
    const auto found = componentCharsets_.constFind(&component);
    if (found == componentCharsets_.constEnd() || found->first.data() != &component) {
        return -1;
    }
    return found->second;
}

}  // namespace zun
