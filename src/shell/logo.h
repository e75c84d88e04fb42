#pragma once
// The splash picture shown for a few seconds while the main window opens.

#include <QWidget>

class QLabel;
class QTimer;

namespace kz::shell {

class Tfrm_Logo : public QWidget {
    Q_OBJECT
public:
    explicit Tfrm_Logo(QWidget* parent = nullptr);
    QLabel* Image1;
    QTimer* Timer1;

    // The picture itself; grey (128, 128, 128) pixels are left out.
    static QPixmap kep();

protected:
    void showEvent(QShowEvent* e) override;
};

// Shows the splash without waiting; it closes and frees itself after 4 seconds.
void ShowLogo();

} // namespace kz::shell
