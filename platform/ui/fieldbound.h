// What every data-aware control shares: a widget with a link to one field of a data source.
#pragma once

#include "platform/ui/fielddatalink.h"
#include "platform/ui/guard.h"

#include <QApplication>
#include <QFocusEvent>
#include <QPalette>

namespace korva::ui {

template <typename Widget> class FieldBound : public Widget
{
public:
    explicit FieldBound(QWidget *parent = nullptr) : Widget(parent), m_link(new FieldDataLink(this)) {}
    // For widgets made with a caption (check boxes).
    FieldBound(const QString &text, QWidget *parent) : Widget(text, parent), m_link(new FieldDataLink(this)) {}

    DataSource *dataSource() const { return m_link->dataSource(); }
    void setDataSource(DataSource *source) { m_link->setDataSource(source); }
    QString dataField() const { return m_link->fieldName(); }
    void setDataField(const QString &name) { m_link->setFieldName(name); }
    FieldDataLink *dataLink() const { return m_link; }

protected:
    // A control that cannot be typed into looks it: the window's colour instead of the entry colour.
    void showReadOnly(bool readOnly)
    {
        QPalette p = this->palette();
        const QPalette app = QApplication::palette(this);
        p.setColor(QPalette::Base, readOnly ? app.color(QPalette::Window) : app.color(QPalette::Base));
        this->setPalette(p);
    }

    // Leaving the control for another one writes its pending text; a text the field refuses keeps the
    // focus here. A window that loses activation (a message box, a popup) or hides is not a leave.
    void writeOnExit(const QFocusEvent *event)
    {
        if (event->reason() == Qt::ActiveWindowFocusReason || event->reason() == Qt::PopupFocusReason ||
            !this->isVisible())
            return;
        if (!runGuarded([this] { m_link->updateRecord(); })) {
            if constexpr (requires { this->selectAll(); })
                this->selectAll();
            this->setFocus();
        }
    }

    FieldDataLink *m_link;
};

} // namespace korva::ui
