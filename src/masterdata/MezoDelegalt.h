#pragma once
// Carries values between a model row and the edit controls of a dialog
// (QDataWidgetMapper): flags as check boxes, look-up keys as drop-down
// lists, numbers with the locale's decimal separator, the direction of a
// cash entry type as a radio group.

#include <QGroupBox>
#include <QStyledItemDelegate>
#include <QVariant>

class QButtonGroup;
class QRadioButton;

namespace kz::masterdata {

// Radio group "irány": "Bevétel" is 1, "Kiadás" -1, neither is empty.
class IranyCsoport : public QGroupBox {
    Q_OBJECT
    Q_PROPERTY(QVariant ertek READ ertek WRITE setErtek USER true)
public:
    explicit IranyCsoport(const QString& cim, QWidget* parent = nullptr);
    QVariant ertek() const;
    void setErtek(const QVariant& v);

    QRadioButton* Bevetel;
    QRadioButton* Kiadas;

private:
    QButtonGroup* m_csoport;
};

class MezoDelegalt : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    // Marks a line edit as a number field.
    static void szamMezo(QWidget* edit);

protected:
    // The dialogs keep Enter, Tab and Esc for themselves (next control, OK,
    // Mégsem); nothing is written before OK.
    bool eventFilter(QObject*, QEvent*) override { return false; }
};

} // namespace kz::masterdata
