#pragma once
// TSelectBedrijfForm ("Kies uw bedrijf"): the user types or spins a company
// number, sees its name and town and confirms. "&Selecteren" makes that
// company current for the whole program and points ZarnDatabase at its
// folder <program root>/Data/<number>. Shown modally by the main window on
// its activation and on F3; it frees itself when it closes.

#include "platform/controls/form.h"

class QLineEdit;
class QPushButton;
class QToolButton;

class TSelectBedrijfForm : public controls::Form {
    Q_OBJECT
public:
    explicit TSelectBedrijfForm(QWidget *owner = nullptr);
    ~TSelectBedrijfForm() override;

    // Taken from the alias path of "ZarnDatabase" when the dialog is made.
    QString ProgrammaMap;

    QLineEdit *BedrijfsnummerEdit = nullptr;
    QToolButton *SpinUpButton = nullptr;
    QToolButton *SpinDownButton = nullptr;
    QLineEdit *BedrijfsnaamEdit = nullptr;
    QLineEdit *PlaatsEdit = nullptr;
    QPushButton *SelecterenBitBtn = nullptr;
    QPushButton *BedrijfsgegevensBitBtn = nullptr;
    QPushButton *AfsluitenBitBtn = nullptr;

    void SelecterenBitBtnClick();
    void BedrijfsgegevensBitBtnClick();
    void AfsluitenBitBtnClick();
    // The spin button's halves and the arrow keys.
    void SpinOmhoog();
    void SpinOmlaag();

protected:
    bool formKeyDown(QKeyEvent *event) override;
    bool formCloseQuery() override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void nummerGewijzigd();
    void eersteBedrijf();
    int nummer() const;
};

