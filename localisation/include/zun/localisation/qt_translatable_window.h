#pragma once

#include "zun/localisation/translatable_window.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <optional>

class QMetaObject;
class QObject;
class QWidget;

namespace zun {

// The translator's view of a Qt window: the window's objectName is its name, the
// objectNames of the objects below it (widgets, actions, menus, dialogs) are the component
// names. See qt_text_properties.h in the sources for how property names map onto Qt.
//
// Qt fonts have no character set (all text is Unicode), so the character sets the
// translator hands out are recorded here, per component and for the window.
//
// Windows that build their title from the translated caption (the main window adds the
// version) derive from this class and override SetCaption/Caption.
class QtTranslatableWindow : public TranslatableWindow {
public:
    explicit QtTranslatableWindow(QWidget& window);

    QString Name() const override;
    QString Caption() const override;
    void SetCaption(const QString& text) override;
    QString Hint() const override;
    void SetHint(const QString& text) override;
    void SetFontName(const QString& face) override;
    void SetFontSize(int size) override;
    void SetFontCharset(int charset) override;
    std::unique_ptr<TranslatableComponent> FindComponent(const QString& name) override;
    void BeginTranslation() override;
    void EndTranslation() override;

    // The character set last given to the component's font; -1 when none was given.
    int ComponentCharset(const QObject& component) const;
    // The character set of the window font; -1 before the first translation.
    int WindowCharset() const { return windowCharset_; }

    // How a text property of an object is set (see qt_text_properties.h in the sources);
    // none when the object has no such text property. During a translation pass the answer
    // is kept per object and property name, as long as the window's objects stay the same
    // (the next pass checks them), so a paint that re-applies the language looks nothing up
    // again. The reference is valid until the next call.
    using TextSetter = std::function<void(const QString&)>;
    const std::optional<TextSetter>& TextSetterFor(QObject& object, const QString& propertyName);
    // Records the character set given to an object's font.
    void RecordCharset(QObject& object, int charset);

protected:
    QWidget& Window() const { return window_; }

private:
    QObject* FindObject(const QString& name) const;
    std::unique_ptr<TranslatableComponent> ComponentFor(QObject& object);
    void IndexObjects(const QList<QObject*>& objects);

    QWidget& window_;
    // The window's objects and their names when the index was built: a pass that finds them
    // unchanged (every paint) keeps the index and the setters found before.
    QList<QObject*> indexedObjects_;
    QList<const QMetaObject*> indexedClasses_;
    QStringList indexedNames_;
    // Case-folded component name -> the first object of that name.
    QHash<QString, QPointer<QObject>> index_;
    bool indexed_ = false;  // a translation pass is running
    QHash<QPair<const QObject*, QString>, std::optional<TextSetter>> setters_;
    std::optional<TextSetter> setterOutsidePass_;
    int windowCharset_ = -1;
    // Keyed by address; the guard tells a live entry from one whose object has gone.
    QHash<const QObject*, QPair<QPointer<QObject>, int>> componentCharsets_;
};

}  // namespace zun
