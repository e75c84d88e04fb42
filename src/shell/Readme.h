#pragma once
// The information window: what an operator must know before the first run.

#include <QDialog>

class QPlainTextEdit;

namespace kz::shell {

class Tfrm_Readme : public QDialog {
    Q_OBJECT
public:
    explicit Tfrm_Readme(QWidget* parent = nullptr);
    QPlainTextEdit* Memo1;

    static QString szoveg();
};

void ShowReadme(QWidget* owner = nullptr);

} // namespace kz::shell
