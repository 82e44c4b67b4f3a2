#pragma once

#include <QString>

#include <memory>

namespace zun {

// One component of a translatable window, as the language component sees it: published
// properties addressed by the names language files use ("Caption", "Hint", "Text", ...).
class TranslatableComponent {
public:
    virtual ~TranslatableComponent() = default;

    // Whether the component publishes a property of this name (of any type), without
    // regard to case.
    virtual bool HasProperty(const QString& name) const = 0;
    // Whether that property exists and holds text.
    virtual bool HasStringProperty(const QString& name) const = 0;
    // Sets a text property; false, and nothing changed, when there is no such text property.
    // Line breaks arrive as "\r\n".
    virtual bool SetStringProperty(const QString& name, const QString& text) = 0;
    // Sets an integer property; false when there is no such integer property.
    virtual bool SetIntegerProperty(const QString& name, int value) = 0;
    // Gives the component's font the character set (components that have a font).
    virtual void SetFontCharset(int charset) = 0;

    virtual bool IsComboBox() const = 0;
    // Replaces entry `index` (from 0) of a combo box's item list; false when the index lies
    // outside the list.
    virtual bool SetComboItem(int index, const QString& text) = 0;
};

// A window that carries a language component, as the language component sees it.
class TranslatableWindow {
public:
    virtual ~TranslatableWindow() = default;

    virtual QString Name() const = 0;
    virtual QString Caption() const = 0;
    virtual void SetCaption(const QString& text) = 0;
    virtual QString Hint() const = 0;
    virtual void SetHint(const QString& text) = 0;

    virtual void SetFontName(const QString& face) = 0;
    // Windows font sizes: positive in points, negative in pixels, 0 means "leave as is". The
    // language component passes only sizes within -200..200.
    virtual void SetFontSize(int size) = 0;
    virtual void SetFontCharset(int charset) = 0;

    // The component owned by the window with this name, without regard to case;
    // null when there is none (an empty name finds nothing).
    virtual std::unique_ptr<TranslatableComponent> FindComponent(const QString& name) = 0;

    // The translator looks up every entry of a language file; between these two calls the
    // window's components do not change, so a window may index them once.
    virtual void BeginTranslation() {}
    virtual void EndTranslation() {}
};

}  // namespace zun
