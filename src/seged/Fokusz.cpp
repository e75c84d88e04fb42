/*
 * Gives input controls their focus colour and their Enter behaviour through event filters, so the
 * controls need no subclassing. The public functions walk a dialog's existing children and install
 * the filters; controls created later are not covered. The colour filter only watches and lets
 * events pass, while the two Enter filters swallow the key they have handled.
 */
#include "seged/Fokusz.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>
#include <QWidget>

namespace kz::seged {

namespace {

const QColor kFokusz(166, 202, 240);

bool beviteli(QWidget* w)
{
    return qobject_cast<QLineEdit*>(w) || qobject_cast<QComboBox*>(w) || qobject_cast<QAbstractSpinBox*>(w)
           || qobject_cast<QTextEdit*>(w) || qobject_cast<QPlainTextEdit*>(w);
}

// Keeps the palette to go back to in a property of the widget itself, so one filter object can
// serve any number of controls.
class SzinSzuro final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        auto* w = qobject_cast<QWidget*>(o);
        // A second FocusIn without a FocusOut between them must not save the blue palette as the
        // original, so a palette already saved is left alone.
        if (w && e->type() == QEvent::FocusIn && !w->property("kz_eredeti").isValid()) {
            w->setProperty("kz_eredeti", w->palette());
            QPalette p = w->palette();
            p.setColor(QPalette::Base, kFokusz);
            w->setPalette(p);
        } else if (w && e->type() == QEvent::FocusOut && w->property("kz_eredeti").isValid()) {
            w->setPalette(w->property("kz_eredeti").value<QPalette>());
            // Setting an invalid value removes the dynamic property, which makes the control ready
            // for the next FocusIn.
            w->setProperty("kz_eredeti", QVariant());
        }
        return false;
    }
};

// A plain Enter (main or keypad).
bool enter(QEvent* e)
{
    if (e->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(e);
    // The keypad's Enter carries KeypadModifier, so that one is masked out; Enter with Shift, Ctrl
    // or Alt does not count.
    return (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) && !(k->modifiers() & ~Qt::KeypadModifier);
}

class EnterSzuro final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!enter(e))
            return false;
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || qobject_cast<QAbstractButton*>(w) || qobject_cast<QTextEdit*>(w)
            || qobject_cast<QPlainTextEdit*>(w))
            return false;
        // While the drop-down list is open, Enter belongs to it, for choosing an entry.
        if (auto* cb = qobject_cast<QComboBox*>(w); cb && cb->view() && cb->view()->isVisible())
            return false;
        auto* top = w->window();
        QWidget* next = w->nextInFocusChain();
        // Skips whatever Tab could not reach: click-only, hidden or disabled widgets and those of
        // another window. The focus chain is a ring, so coming back to `w` means there is no other
        // candidate.
        while (next && next != w && (!(next->focusPolicy() & Qt::TabFocus) || !next->isVisible()
                                     || !next->isEnabled() || next->window() != top))
            next = next->nextInFocusChain();
        if (next && next != w)
            next->setFocus(Qt::TabFocusReason);
        // Swallowed even if the focus had nowhere to go, otherwise the key would reach the dialog
        // and could press its default button.
        return true;
    }
};

class JeloloEnter final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (!enter(e))
            return false;
        // The control receives a made-up Tab press in place of Enter, so Qt's own Tab handling
        // picks the next widget.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(o, &tab);
        return true;
    }
};

} // namespace

void jeloloEnter(QWidget* dialog)
{
    auto* szuro = new JeloloEnter(dialog);
    for (QWidget* w : dialog->findChildren<QWidget*>())
        if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w))
            w->installEventFilter(szuro);
}

void fokuszSzin(QWidget* control)
{
    // One filter for the whole program, without a parent, so it outlives every dialog; the Enter
    // filters belong to their dialog and go with it.
    static auto* szuro = new SzinSzuro;
    control->installEventFilter(szuro);
}

void dialogusKonvencio(QWidget* dialog)
{
    auto* enter = new EnterSzuro(dialog);
    for (QWidget* w : dialog->findChildren<QWidget*>()) {
        if (!beviteli(w))
            continue;
        fokuszSzin(w);
        w->installEventFilter(enter);
    }
}

} // namespace kz::seged
