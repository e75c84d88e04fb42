/*
 * Moves field values between a QDataWidgetMapper's model and its edit controls, choosing the
 * conversion by the control's class, and provides the radio group for a direction stored as 1 or
 * -1. setEditorData fills a control from the model's edit value and setModelData carries the
 * user's input back. Null stands for no choice in both directions for drop-downs and the radio
 * group. Line edits hand back raw text, so number text is turned into a number later, by
 * TorzsModell::rogzit.
 */
#include "masterdata/MezoDelegalt.h"

#include "data/Ertek.h"
#include "seged/Seged.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kz::masterdata {

using namespace kz::seged;

IranyCsoport::IranyCsoport(const QString& cim, QWidget* parent) : QGroupBox(cim, parent)
{
    setObjectName(QStringLiteral("DBRadioGroup1"));
    Bevetel = new QRadioButton(QStringLiteral("Bevétel"), this);
    Kiadas = new QRadioButton(QStringLiteral("Kiadás"), this);
    m_csoport = new QButtonGroup(this);
    // Button ids must not be negative (-1 asks for an automatic one).
    m_csoport->addButton(Bevetel, 1);
    m_csoport->addButton(Kiadas, 2);
    auto* l = new QVBoxLayout(this);
    l->addWidget(Bevetel);
    l->addWidget(Kiadas);
}

QVariant IranyCsoport::ertek() const
{
    if (Bevetel->isChecked())
        return 1;
    if (Kiadas->isChecked())
        return -1;
    return QVariant();
}

void IranyCsoport::setErtek(const QVariant& v)
{
    // Null and text that is no number both give 0, so any value other than 1 and -1 ends up
    // clearing both buttons.
    const int n = v.isNull() ? 0 : v.toInt();
    if (n == 1 || n == -1) {
        (n == 1 ? Bevetel : Kiadas)->setChecked(true);
        return;
    }
    // Neither item chosen: an exclusive group cannot clear its last choice.
    m_csoport->setExclusive(false);
    Bevetel->setChecked(false);
    Kiadas->setChecked(false);
    // Exclusive again, so that the next click on one button releases the other.
    m_csoport->setExclusive(true);
}

void MezoDelegalt::szamMezo(QWidget* edit)
{
    edit->setProperty("kz_szam", true);
}

void MezoDelegalt::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    const QVariant v = index.data(Qt::EditRole);
    if (auto* cb = qobject_cast<QCheckBox*>(editor)) {
        cb->setChecked(data::igen(v));
    } else if (auto* combo = qobject_cast<QComboBox*>(editor)) {
        // findData gives -1 for a key the list does not hold, which shows the drop-down with
        // nothing chosen, as null does.
        combo->setCurrentIndex(v.isNull() ? -1 : combo->findData(v.toInt()));
    } else if (auto* irany = qobject_cast<IranyCsoport*>(editor)) {
        irany->setErtek(v);
    } else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor)) {
        memo->setPlainText(VarSzoveg(v));
    } else if (auto* le = qobject_cast<QLineEdit*>(editor)) {
        // The mark set by szamMezo is not enough: the value must also be held as a number. Text in
        // a number field, such as a rejected entry, is shown back as it was typed.
        const bool szam = editor->property("kz_szam").toBool() && !v.isNull()
                          && (v.metaType().id() == QMetaType::Double || v.metaType().id() == QMetaType::LongLong
                              || v.metaType().id() == QMetaType::Int);
        le->setText(szam ? SzamSzoveg(v.toDouble()) : VarSzoveg(v));
    } else {
        QStyledItemDelegate::setEditorData(editor, index);
    }
}

void MezoDelegalt::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    if (auto* cb = qobject_cast<QCheckBox*>(editor))
        model->setData(index, data::flag(cb->isChecked()));
    else if (auto* combo = qobject_cast<QComboBox*>(editor))
        model->setData(index, combo->currentIndex() < 0 ? QVariant() : combo->currentData());
    else if (auto* irany = qobject_cast<IranyCsoport*>(editor))
        model->setData(index, irany->ertek());
    else if (auto* memo = qobject_cast<QPlainTextEdit*>(editor))
        model->setData(index, memo->toPlainText());
    else if (auto* le = qobject_cast<QLineEdit*>(editor))
        model->setData(index, le->text());
    else
        QStyledItemDelegate::setModelData(editor, model, index);
}

} // namespace kz::masterdata
